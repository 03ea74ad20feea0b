#pragma once

#include <QString>
#include <QStringList>

namespace solvandra {

// What the command line asks for, read before anything starts: --help and --version answer and
// end the process, a switch neither Solvandra nor Qt knows ends it with a one-line error, and
// everything else (Qt's own switches such as -display, and --touch-bar) starts the application.
class CommandLine {
public:
    enum class Action { run, showHelp, showVersion, fail };

    // The arguments after the program's name.
    static CommandLine parse(const QStringList& arguments);

    Action action() const { return action_; }
    // Why the command line was refused, in one line; empty unless the action is fail.
    const QString& error() const { return error_; }

    // The switches and environment variables, as --help prints them.
    static QString usage(const QString& program);
    // The application's name and version, as --version prints them.
    static QString version();

private:
    CommandLine(Action action, QString error = {}) : action_(action), error_(std::move(error)) {}

    Action action_;
    QString error_;
};

} // namespace solvandra
