#pragma once
// A private session bus for a test, and the fake portal on it (fake_portal.cpp): no service can be
// activated on the bus, so no real portal starts.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>

#ifndef TESSARO_FAKE_PORTAL
#error "TESSARO_FAKE_PORTAL names the fake portal's program"
#endif

namespace {

// The program a process of the test runs, ended with the test: a child that outlives a crashed
// test is told to end by the kernel.
void StartChild(QProcess& process, const QString& program, const QStringList& arguments) {
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  process.start(program, arguments);
}

void Stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

// A session bus of the test's own: no service can be activated on it, so no real portal starts.
class PrivateBus {
 public:
  explicit PrivateBus(const QString& socket) {
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the bus configuration");
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>\n"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(socket)
                   .toUtf8());
    file.close();
    StartChild(daemon_, QStringLiteral("dbus-daemon"),
               {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                QStringLiteral("--print-address=1")});
    if (!daemon_.waitForReadyRead(10000)) qFatal("the private session bus gave no address");
    address_ = QString::fromUtf8(daemon_.readLine().trimmed());
  }
  ~PrivateBus() { Stop(daemon_); }
  const QString& address() const { return address_; }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
};

// The fake portal, on the bus, until the end of the test function.
class FakePortal {
 public:
  FakePortal(const QString& address, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    StartChild(process_, QStringLiteral(TESSARO_FAKE_PORTAL), arguments);
    if (!process_.waitForReadyRead(10000) || process_.readLine().trimmed() != "ready") qFatal("the fake portal did not start");
  }
  ~FakePortal() { Stop(process_); }

  static void Call(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                    QStringLiteral("/org/freedesktop/portal/desktop"),
                                                    QStringLiteral("org.tessaro.test.FakePortal"), method);
    m.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
  }
  static QStringList Asked() {
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                    QStringLiteral("/org/freedesktop/portal/desktop"),
                                                    QStringLiteral("org.tessaro.test.FakePortal"), QStringLiteral("Asked"));
    return QDBusReply<QStringList>(QDBusConnection::sessionBus().call(m, QDBus::Block, 10000)).value();
  }

 private:
  QProcess process_;
};

}  // namespace
