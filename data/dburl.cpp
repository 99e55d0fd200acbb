#include "data/dburl.h"

#include <QUrl>

#include <stdexcept>

namespace store {

namespace {
constexpr auto kSqlitePrefix = "sqlite:";
}

DbUrl DbUrl::Parse(const QString& text) {
    DbUrl url;
    if (text.startsWith(QLatin1String(kSqlitePrefix))) {
        url.dialect = Dialect::Sqlite;
        url.path = text.mid(int(qstrlen(kSqlitePrefix)));
        if (url.path.isEmpty())
            throw std::invalid_argument("sqlite URL without a file path");
        return url;
    }
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("postgresql") &&
                              parsed.scheme() != QLatin1String("postgres")))
        throw std::invalid_argument("database URL must be sqlite:PATH or "
                                    "postgresql://user:password@host:port/database");
    url.dialect = Dialect::Postgres;
    url.host = parsed.host().isEmpty() ? QStringLiteral("127.0.0.1") : parsed.host();
    url.port = parsed.port(5432);
    url.user = parsed.userName(QUrl::FullyDecoded);
    url.password = parsed.password(QUrl::FullyDecoded);
    url.database = parsed.path(QUrl::FullyDecoded).mid(1);
    if (url.database.isEmpty())
        throw std::invalid_argument("postgresql URL without a database name");
    return url;
}

QString DbUrl::Display() const {
    if (dialect == Dialect::Sqlite)
        return QLatin1String(kSqlitePrefix) + path;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

} // namespace store
