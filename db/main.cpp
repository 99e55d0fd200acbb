// rec18000-db: creates, migrates and fills the company database.
#include "data/dburl.h"
#include "data/version.h"
#include "db/backup.h"
#include "db/check.h"
#include "db/demo.h"
#include "db/generate.h"
#include "db/migrate.h"
#include "store/books.h"
#include "store/connection.h"
#include "store/sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr auto kUsage =
    "usage: rec18000-db --database URL COMMAND | --help | --version\n"
    "  URL: sqlite:PATH | postgresql://user:password@host:port/database\n"
    "  init                          create or migrate the schema\n"
    "  demo                          load the demo data (on a database without companies)\n"
    "  generate --scale N            add N x 1,000 bills and compensations (N x 10,000 payables)\n"
    "  realise COMPENSATION [rec|pag] realise the compensation's planned settlements\n"
    "  send-to-bank COMPENSATION     mark the compensation's bill as sent to the bank\n"
    "  check                         check the books' invariants; exits 1 when one is broken\n"
    "  backup COPY                   copy a SQLite database into the new file COPY, also while\n"
    "                                servers write (PostgreSQL: pg_dump, see README.md)\n"
    "  restore COPY                  put COPY back as the SQLite database; refused while a\n"
    "                                server or any program has it open (PostgreSQL: pg_restore)\n"
    "  COMPENSATION: EMPRESA:NUMERO (e.g. 01:0000000003), or NUMERO when only one company has it\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

store::CompensationKey Compensation(const QSqlDatabase& db, const QString& text) {
    const auto key = store::FindCompensation(db, text);
    if (!key)
        throw std::runtime_error("compensation not found (or found in several companies: "
                                 "give EMPRESA:NUMERO): " +
                                 text.toStdString());
    return *key;
}

store::SettlementSide Side(const QStringList& args) {
    if (args.size() < 3)
        return store::SettlementSide::Both;
    if (args[2] == QLatin1String("rec"))
        return store::SettlementSide::Receivables;
    if (args[2] == QLatin1String("pag"))
        return store::SettlementSide::Payables;
    throw std::invalid_argument("realise: side must be rec or pag");
}

// Backup and restore work on the file itself: nothing is migrated, no Qt connection is kept.
int CopyFile(const store::DbUrl& url, const QStringList& args) {
    if (args.size() != 2)
        return Usage();
    if (url.dialect != store::Dialect::Sqlite)
        throw std::runtime_error("no PostgreSQL use pg_dump e pg_restore (README.md, Backups)");
    if (args[0] == QLatin1String("backup")) {
        db::BackupSqlite(url.path, args[1]);
        std::printf("cópia de %s gravada em %s\n", qPrintable(url.path), qPrintable(args[1]));
    } else {
        db::RestoreSqlite(args[1], url.path);
        std::printf("%s restaurado de %s\n", qPrintable(url.path), qPrintable(args[1]));
    }
    return 0;
}

int Run(const QString& url, const QStringList& args) {
    const QString& command = args[0];
    if (command == QLatin1String("backup") || command == QLatin1String("restore"))
        return CopyFile(store::DbUrl::Parse(url), args);
    const QSqlDatabase db = store::OpenConnection(store::DbUrl::Parse(url), "rec18000-db");
    if (command == QLatin1String("init")) {
        const int applied = db::Migrate(db);
        std::printf("%d migration(s) applied; schema version %d\n", applied, db::SchemaVersion(db));
        return 0;
    }
    db::Migrate(db);
    if (command == QLatin1String("demo")) {
        db::LoadDemo(db, QDate::currentDate());
        std::puts("demo data loaded");
        return 0;
    }
    if (command == QLatin1String("generate")) {
        bool ok = false;
        const int scale =
            args.size() == 3 && args[1] == QLatin1String("--scale") ? args[2].toInt(&ok) : 0;
        if (!ok || scale <= 0)
            return Usage();
        QElapsedTimer timer;
        timer.start();
        db::Generate(db, scale, QDate::currentDate());
        std::printf("generated scale %d in %.1f s\n", scale, double(timer.elapsed()) / 1000.0);
        return 0;
    }
    if (command == QLatin1String("check")) {
        const QStringList faults = db::CheckBooks(db);
        for (const QString& fault : faults)
            std::printf("%s\n", qPrintable(fault));
        if (faults.isEmpty()) {
            std::puts("books sound");
            return 0;
        }
        std::printf("%lld fault(s) found\n", static_cast<long long>(faults.size()));
        return 1;
    }
    if ((command == QLatin1String("realise") || command == QLatin1String("send-to-bank")) &&
        args.size() >= 2) {
        store::Transaction transaction(db);
        const store::CompensationKey key = Compensation(db, args[1]);
        const bool changed =
            command == QLatin1String("realise")
                ? store::RealiseSettlements(db, key.empresa, key.numero, Side(args))
                : store::SendBillToBank(db, key.empresa, key.numero, QDate::currentDate());
        transaction.Commit();
        std::printf("%s %s:%s\n", changed ? "done:" : "nothing to change for",
                    qPrintable(key.empresa), qPrintable(key.numero));
        return 0;
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("rec18000-db %s (%s)\n", host::Version(), host::Revision());
        return 0;
    }
    if (args.size() < 3 || args[0] != QLatin1String("--database"))
        return Usage();
    const QString url = args[1];
    args = args.mid(2);
    try {
        return Run(url, args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rec18000-db: %s\n", error.what());
        return 1;
    }
}
