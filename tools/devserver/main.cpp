// quenvale-devserver: the local stand-in for the hosted services, for development and tests.
#include "devserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

void printLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// A whole number of at least `minimum` from the option, or the default when it is not given.
bool readNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int minimum,
                int &value)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int number = parser.value(option).toInt(&ok);
    if (!ok || number < minimum) {
        printLine(stderr,
                  QStringLiteral("quenvale-devserver: --%1 needs a whole number of at least %2")
                      .arg(option.names().constFirst())
                      .arg(minimum));
        return false;
    }
    value = number;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenvale-devserver"));

    DevServerOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Local stand-in for Quenvale's hosted services. Sign-in codes are printed here and served "
        "as JSON from GET /outbox?email=<address>."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("port"), QString::number(options.port));
    const QCommandLineOption bind(QStringLiteral("bind"),
                                  QStringLiteral("Loopback address to bind to."),
                                  QStringLiteral("address"), options.bindAddress.toString());
    const QCommandLineOption apiKey(QStringLiteral("api-key"),
                                    QStringLiteral("The API key clients must send."),
                                    QStringLiteral("key"));
    const QCommandLineOption tokenLifetime(QStringLiteral("token-lifetime"),
                                           QStringLiteral("Access token lifetime in seconds."),
                                           QStringLiteral("seconds"));
    const QCommandLineOption resendInterval(
        QStringLiteral("resend-interval"),
        QStringLiteral("Least seconds between two codes for one address."),
        QStringLiteral("seconds"));
    parser.addOptions({port, bind, apiKey, tokenLifetime, resendInterval});
    parser.process(app);

    int portNumber = options.port;
    if (!readNumber(parser, port, 0, portNumber) || portNumber > 65535 ||
        !readNumber(parser, tokenLifetime, 0, options.tokenLifetimeSeconds) ||
        !readNumber(parser, resendInterval, 0, options.resendIntervalSeconds))
        return 2;
    options.port = quint16(portNumber);
    if (parser.isSet(bind)) {
        const QString address = parser.value(bind);
        options.bindAddress = address == QStringLiteral("localhost")
                                  ? QHostAddress(QHostAddress::LocalHost)
                                  : QHostAddress(address);
    }
    if (parser.isSet(apiKey))
        options.apiKey = parser.value(apiKey);

    DevServer server(options);
    const std::expected<quint16, QString> listening = server.listen();
    if (!listening) {
        printLine(stderr, QStringLiteral("quenvale-devserver: ") + listening.error());
        return 1;
    }
    printLine(stdout,
              QStringLiteral("quenvale-devserver listening on ") + server.baseUrl().toString());
    printLine(stdout, QStringLiteral("Sign-in codes appear here and at ") +
                          server.baseUrl().toString() + QStringLiteral("/outbox?email=<address>"));
    return app.exec();
}
