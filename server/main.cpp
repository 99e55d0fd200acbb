// rec18000-server: the application server of the compensation screen.
#include "db/migrate.h"
#include "server/http/server.h"
#include "server/methods/methods.h"
#include "store/connection.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

constexpr auto kUsage = "usage: rec18000-server --database URL [--listen HOST:PORT] [--threads N]\n"
                        "  URL: sqlite:PATH | postgresql://user:password@host:port/database\n"
                        "  default listen address 127.0.0.1:18000; port 0 takes a free one\n";

struct Options {
    QString database;
    QString host = QStringLiteral("127.0.0.1");
    int port = 18000;
    int threads = 16;
};

bool ParseOptions(const QStringList& args, Options& options) {
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& name = args[i];
        const QString& value = args[i + 1];
        bool ok = true;
        if (name == QLatin1String("--database")) {
            options.database = value;
        } else if (name == QLatin1String("--listen")) {
            const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
            if (colon <= 0)
                return false;
            options.host = value.left(colon);
            options.port = value.mid(colon + 1).toInt(&ok);
            // Port 0: the system picks a free one, told on the "listening on" line.
            ok = ok && options.port >= 0 && options.port < 65536;
        } else if (name == QLatin1String("--threads")) {
            options.threads = value.toInt(&ok);
            ok = ok && options.threads > 0 && options.threads <= 256;
        } else {
            return false;
        }
        if (!ok)
            return false;
    }
    return args.size() % 2 == 0 && !options.database.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    if (!ParseOptions(app.arguments().mid(1), options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // SIGINT/SIGTERM are taken by one thread that stops the server; blocked before any other
    // thread starts so that no worker receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        http::ServerConfig config;
        config.database = store::DbUrl::Parse(options.database);
        config.threads = options.threads;
        if (db::SchemaVersion(store::ThreadConnection(config.database)) == 0)
            throw std::runtime_error("the database has no schema: run rec18000-db init");
        rpc::Registry registry;
        rec18000::RegisterCompContRec(registry);
        http::Server server(config, std::move(registry));
        const int port = server.Bind(options.host.toStdString(), options.port);
        std::fprintf(stderr, "rec18000-server: listening on %s:%d, database %s\n",
                     qPrintable(options.host), port, qPrintable(config.database.Display()));
        std::thread stopper([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        server.Run();
        stopper.join();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rec18000-server: %s\n", error.what());
        return 1;
    }
}
