#pragma once

#include <QString>

namespace store {

enum class Dialect { Sqlite, Postgres };

// Where the company database is: "sqlite:PATH" or
// "postgresql://user:password@host:port/database".
struct DbUrl {
    Dialect dialect = Dialect::Sqlite;
    QString path; // SQLite file
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // Throws std::invalid_argument with a readable reason.
    static DbUrl Parse(const QString& text);
    // The URL without its password, for logs and messages.
    QString Display() const;
};

} // namespace store
