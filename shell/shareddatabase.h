#pragma once

#include <QString>

// Opens the database connection that the modules' look-ups share (host::SharedConnectionName):
// "sqlite:PATH" read-only (the application server is the only writer), or
// "postgresql://user:password@host:port/database". Throws std::runtime_error.
void OpenSharedDatabase(const QString& url);
void CloseSharedDatabase();
