// A standalone FixtureServer: serves the routes of a JSON file on 127.0.0.1 and prints its port.
#include "support/FixtureServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves canned HTTP replies on 127.0.0.1. Prints the port on the first line of standard output "
                       "and one line per request received on standard error."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("routes"), QStringLiteral("JSON file of routes (see README.md)"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    // Exits by itself on --help or an unknown option.
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    // showHelp() exits the program, here with status 2.
    if (arguments.size() != 1)
        parser.showHelp(2);
    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(parseError.errorString()));
        return 1;
    }

    // The default of 0 asks for any free port; the one chosen is printed below.
    FixtureServer server(quint16(parser.value(portOption).toUInt()));
    QString error;
    // Receives the folder holding the routes file along with the parsed routes.
    if (!server.loadRoutes(document.object(), QFileInfo(file).absoluteDir(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!server.isListening()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    // Flushing after each line lets a process reading the pipe see every request as it arrives.
    QObject::connect(&server, &FixtureServer::requestReceived, [](const QByteArray &method, const QByteArray &target) {
        std::fprintf(stderr, "%s %s\n", method.constData(), target.constData());
        std::fflush(stderr);
    });
    // Printed only after listening is confirmed; the flush matters because stdout into a pipe is
    // block-buffered, and a parent waiting for this first line would otherwise wait.
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
