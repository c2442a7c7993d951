// orvela-mkdb <path>: creates the database file when it is missing; an
// existing file is never touched.
#include "data/Database.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: orvela-mkdb <database file>\n");
        return 2;
    }
    const QString path = args.at(1);
    if (QFileInfo::exists(path)) {
        std::printf("database kept: %s\n", qPrintable(path));
        return 0;
    }
    QString error;
    if (!Database::createFile(path, &error)) {
        std::fprintf(stderr, "cannot create database %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    std::printf("database created: %s\n", qPrintable(path));
    return 0;
}
