#pragma once
// Stand-ins for the office's server and for launchers in front of it, run by
// the test executable itself (each test's main() hands them its arguments
// first), so that a start can be shown what a real server rarely does.
#include <QList>
#include <QString>

namespace lofix {

// Runs the stand-in that `argv` asks for and never returns; returns
// normally when it asks for none.
void runStandIn(int argc, char** argv);

// A program (a script in `folder`) standing in for the server: it takes the
// office's arguments, accepts the connection on the office's pipe and never
// answers. `how`: "busy" works on the processor meanwhile, "idle" waits.
// Each one started appends its process id to standInPids() once it has
// accepted the connection.
QString neverAnsweringServer(const QString& folder, const QString& how);
QList<int> standInPids(const QString& program);

// A program (a script in `folder`) standing in for a server that drops every
// connection as soon as it has accepted it, while it still runs. `how`:
// "restart" stays a while and then asks for a restart (exit code 81), and
// the next start of the script is `office` itself; "never" stays and drops
// connections for good. `work`: "cpu" works on the processor meanwhile,
// "idle" waits; `ms`: how long it stays ("restart").
// Each one started appends its process id to standInPids().
QString droppingServer(const QString& folder, const QString& how, const QString& work, int ms,
                       const QString& office);
// Whether a stand-in of `program` accepted a connection and dropped it.
bool droppedAConnection(const QString& program);

// A program (a script in `folder`) standing in for a server that cannot make
// its desktop: it serves every connection on the office's pipe, and fails
// each creation asked of its service manager with kNoDesktopText, while it
// works on the processor. `office` gives the type libraries its bridge
// reads. Each one started appends its process id to standInPids().
inline const QString kNoDesktopText = QStringLiteral("The stand-in server has no desktop to give.");
QString desktopFailingServer(const QString& folder, const QString& office);

// A launcher (a script in `folder`) in front of `program`: it starts a child
// that works for `ms` ("cpu": on the processor; "read": reading a file a
// byte at a time, using next to no processor time), waits for it, tells
// launcherWorked(), and then becomes `program` with the office's arguments.
QString launcher(const QString& folder, const QString& work, int ms, const QString& program);
bool launcherWorked(const QString& launcher);

// Whether no process is left in the process group `pgid`.
bool groupGone(int pgid);

} // namespace lofix
