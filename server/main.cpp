// rec18000-server: the application server of the compensation screen.
#include "data/version.h"
#include "db/migrate.h"
#include "server/http/server.h"
#include "server/methods/methods.h"
#include "server/options.h"
#include "store/connection.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

constexpr auto kUsage =
    "usage: rec18000-server [--config FILE] [--database URL] [--listen HOST:PORT] [--threads N]\n"
    "                       [--log-level info|warning|error] | --help | --version\n"
    "  URL: sqlite:PATH | postgresql://user:password@host:port/database\n"
    "  default listen address 127.0.0.1:18000; port 0 takes a free one\n"
    "  FILE: key = value lines (listen, database, threads, log_level); without --config\n"
    "        /etc/rec18000/server.conf when it exists. The command line overrides the file,\n"
    "        REC18000_DATABASE overrides the database of both.\n";

constexpr auto kInstalledConfig = "/etc/rec18000/server.conf";

// A start refused for what the administrator must change: exits 2, which the service unit does
// not restart.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server applies no migration: a database of another schema version is refused, so that
// an upgrade migrates only when the administrator runs rec18000-db init.
void RequireCurrentSchema(const store::DbUrl& url) {
    const QSqlDatabase db = store::ThreadConnection(url);
    const int found = db::SchemaVersion(db);
    const int wanted = db::LatestVersion(db);
    if (found < wanted)
        throw Refused(
            QStringLiteral("o banco de dados está na versão %1 do esquema e este servidor usa a "
                           "%2: rode rec18000-db --database %3 init, que aplica as migrações, e "
                           "inicie o servidor de novo")
                .arg(found)
                .arg(wanted)
                .arg(url.Display())
                .toStdString());
    if (found > wanted)
        throw Refused(QStringLiteral("o banco de dados está na versão %1 do esquema, "
                                     "mais nova que a deste servidor (%2): atualize "
                                     "o rec18000-server")
                          .arg(found)
                          .arg(wanted)
                          .toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    rec18000::ServerOptions options;
    try {
        options = rec18000::ParseServerOptions(app.arguments().mid(1),
                                               QString::fromLatin1(kInstalledConfig),
                                               qEnvironmentVariable("REC18000_DATABASE"));
    } catch (const rec18000::OptionsError& error) {
        std::fprintf(stderr, "rec18000-server: %s\n", error.what());
        if (error.Usage())
            std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("rec18000-server %s (%s)\n", host::Version(), host::Revision());
        return 0;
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
        config.logLevel = options.logLevel;
        RequireCurrentSchema(config.database);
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
        std::fputs("rec18000-server: stopped\n", stderr);
        return 0;
    } catch (const Refused& error) {
        std::fprintf(stderr, "rec18000-server: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rec18000-server: %s\n", error.what());
        return 1;
    }
}
