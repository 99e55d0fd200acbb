#include "server/options.h"

#include "data/dburl.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace rec18000 {

namespace {

// Sets one setting from its text; the reason when the text is refused.
std::optional<QString> Apply(const QString& key, const QString& value, ServerOptions& options) {
    bool ok = false;
    if (key == QLatin1String("database")) {
        try {
            store::DbUrl::Parse(value);
        } catch (const std::invalid_argument&) {
            return QStringLiteral("URL do banco inválida (use sqlite:CAMINHO ou "
                                  "postgresql://usuário:senha@host:porta/banco)");
        }
        options.database = value;
    } else if (key == QLatin1String("listen")) {
        const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
        const int port = colon > 0 ? value.mid(colon + 1).toInt(&ok) : 0;
        if (!ok || port < 0 || port > 65535)
            return QStringLiteral("endereço inválido \"%1\" (use HOST:PORTA, porta de 0 a 65535)")
                .arg(value);
        options.host = value.left(colon);
        options.port = port;
    } else if (key == QLatin1String("threads")) {
        const int threads = value.toInt(&ok);
        if (!ok || threads < 1 || threads > 256)
            return QStringLiteral("número de threads inválido \"%1\" (de 1 a 256)").arg(value);
        options.threads = threads;
    } else if (key == QLatin1String("log_level")) {
        if (value == QLatin1String("info"))
            options.logLevel = http::LogLevel::Info;
        else if (value == QLatin1String("warning"))
            options.logLevel = http::LogLevel::Warning;
        else if (value == QLatin1String("error"))
            options.logLevel = http::LogLevel::Error;
        else
            return QStringLiteral("nível de log inválido \"%1\" (info, warning ou error)")
                .arg(value);
    } else {
        return QStringLiteral("chave desconhecida \"%1\" (são: listen, database, threads, "
                              "log_level)")
            .arg(key);
    }
    return std::nullopt;
}

// "key = value" lines; blank lines and lines starting with # or ; are comments.
void ReadFile(const QString& path, ServerOptions& options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw OptionsError(QStringLiteral("%1: não foi possível ler o arquivo de configuração: %2")
                               .arg(path, file.errorString()),
                           false);
    QSet<QString> seen;
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++number;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        std::optional<QString> reason;
        if (equals <= 0 || key.isEmpty())
            reason = QStringLiteral("esperado chave = valor");
        else if (seen.contains(key))
            reason = QStringLiteral("chave repetida \"%1\"").arg(key);
        else
            reason = Apply(key, line.mid(equals + 1).trimmed(), options);
        if (reason)
            throw OptionsError(QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(*reason),
                               false);
        seen.insert(key);
    }
}

} // namespace

ServerOptions ParseServerOptions(const QStringList& args, const QString& defaultConfig,
                                 const QString& environmentDatabase) {
    ServerOptions options;
    const auto usage = [](const QString& text) {
        return OptionsError(text, true);
    };
    // The file first, whatever the order of the arguments: the command line wins over it.
    const qsizetype config = args.indexOf(QStringLiteral("--config"));
    if (config >= 0 && config + 1 >= args.size())
        throw usage(QStringLiteral("--config sem arquivo"));
    options.configFile = config >= 0                        ? args[config + 1]
                         : QFileInfo::exists(defaultConfig) ? defaultConfig
                                                            : QString();
    if (!options.configFile.isEmpty())
        ReadFile(options.configFile, options);

    static const QStringList kFlags = {QStringLiteral("--database"), QStringLiteral("--listen"),
                                       QStringLiteral("--threads"), QStringLiteral("--log-level")};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& name = args[i];
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
        } else if (name == QLatin1String("--version")) {
            options.version = true;
        } else if (name == QLatin1String("--config")) {
            ++i;
        } else if (kFlags.contains(name)) {
            if (i + 1 >= args.size())
                throw usage(QStringLiteral("%1 sem valor").arg(name));
            QString key = name.mid(2);
            key.replace(QLatin1Char('-'), QLatin1Char('_'));
            if (const auto reason = Apply(key, args[++i], options))
                throw usage(QStringLiteral("%1: %2").arg(name, *reason));
        } else {
            throw usage(QStringLiteral("opção desconhecida \"%1\"").arg(name));
        }
    }
    if (options.help || options.version)
        return options;
    if (!environmentDatabase.isEmpty())
        if (const auto reason = Apply(QStringLiteral("database"), environmentDatabase, options))
            throw OptionsError(QStringLiteral("REC18000_DATABASE: %1").arg(*reason), false);
    if (options.database.isEmpty())
        throw usage(QStringLiteral("informe o banco: --database, database no arquivo de "
                                   "configuração ou REC18000_DATABASE"));
    return options;
}

} // namespace rec18000
