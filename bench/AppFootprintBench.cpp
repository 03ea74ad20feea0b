// What the running application costs, against a bare Qt widget application (MinimalQtApp, one
// empty QWidget, built with the benchmarks) measured in the same run: start-up until the first
// window is mapped, resident memory, and CPU while nothing happens on screen (the application's,
// the X server's and the compositing manager's), with the palette alone, with all six tools open,
// with the Guide holding many guides, and with 10,000 guides how long the process stays busy after
// the palette maps and how long quitting takes.
//
// A plain program: it starts a private Xvfb of 1920 x 1080 with openbox and xcompmgr of its own,
// as users run a desktop (a static screen nothing else draws on), and the programs beside it with
// settings files of its own.
//
//   build/bin/AppFootprintBench [--runs=N (0: start-up only)] [--before=OTHER_BUILD/bin/solvandra] [--idle-seconds=S]
//   [--settle-seconds=S] [--startups=N]
#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A child process with its own environment; killed when dropped.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
            bool quiet = true)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (!environment.count(name))
                env.push_back(entry);
        }
        for (const auto& [name, value] : environment) {
            if (!value.empty())
                env.emplace_back(name).append("=").append(value);
        }
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (quiet) {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        started_ = Clock::now();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    // SIGTERM, then the seconds until it has exited; none when it did not within the limit.
    std::optional<double> quit(double limit = 60)
    {
        const auto start = Clock::now();
        kill(pid_, SIGTERM);
        while (secondsSince(start) < limit) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return secondsSince(start);
            }
            sleepFor(0.002);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

// CPU time of every thread of a process so far, in seconds (the scheduler's account).
double cpuSeconds(pid_t pid)
{
    double total = 0;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + "/schedstat"));
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return total;
}

// A line of the process's status in MB: VmRSS (all it holds in memory) or RssShmem (its shared
// memory, where Qt keeps each window's backing store).
double statusMegabytes(pid_t pid, const QByteArray& field)
{
    QFile file(QString("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The shared objects a process has mapped.
std::set<std::string> sharedObjects(pid_t pid)
{
    std::set<std::string> objects;
    QFile file(QString("/proc/%1/maps").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return objects;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash >= 0 && line.contains(".so"))
            objects.insert(line.mid(slash).toStdString());
    }
    return objects;
}

bool mapsOpenClRuntime(pid_t pid)
{
    for (const auto& object : sharedObjects(pid)) {
        if (object.find("pocl") != std::string::npos || object.find("LLVM") != std::string::npos)
            return true;
    }
    return false;
}

// A private X server with a window manager and a compositing manager, and a connection that sees
// every top-level window being mapped.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        // The write end stays open in the child only.
        xvfb_ = std::make_unique<Process>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "+extension",
                                     "Composite", "+extension", "RANDR", "-nolisten", "tcp", "-noreset"},
            std::map<std::string, std::string>{});
        close(fds[1]);
        std::string number;
        char c = 0;
        pollfd wait{fds[0], POLLIN, 0};
        while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        display_ = ":" + number;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        const std::map<std::string, std::string> environment{{"DISPLAY", display_}};
        windowManager_ =
            std::make_unique<Process>(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"}, environment);
        // The manager owns the screen's selection once it manages it.
        const std::string selection = "WM_S0";
        auto* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(selection.size()), selection.c_str()), nullptr);
        const auto start = Clock::now();
        while (atom && secondsSince(start) < 20) {
            auto* owner =
                xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atom->atom), nullptr);
            const bool owned = owner && owner->owner;
            std::free(owner);
            if (owned)
                break;
            sleepFor(0.02);
        }
        std::free(atom);
        compositor_ = std::make_unique<Process>(std::vector<std::string>{"/usr/bin/xcompmgr"}, environment);
        sleepFor(0.5); // the compositing manager takes the screen
        // What the manager did meanwhile (its own windows) is not what a start-up waits for.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }
    ~XServer()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    bool ok() const { return connection_ && !xcb_connection_has_error(connection_); }
    const std::string& display() const { return display_; }
    pid_t serverPid() const { return xvfb_ ? xvfb_->pid() : -1; }
    pid_t compositorPid() const { return compositor_ ? compositor_->pid() : -1; }
    bool managerRuns() const { return windowManager_ && waitpid(windowManager_->pid(), nullptr, WNOHANG) == 0; }

    // Waits until a top-level window of that title is mapped; the moment it was, or none.
    std::optional<Clock::time_point> waitForMapped(const std::string& title, double limit = 60)
    {
        const auto start = Clock::now();
        while (secondsSince(start) < limit) {
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&wait, 1, 50);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto now = Clock::now();
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                // The manager maps its frame once the window inside it is mapped: the window is on
                // screen from then on.
                if (mapped && (titleOf(window) == title || childTitled(window, title)))
                    return now;
            }
        }
        return std::nullopt;
    }

private:
    bool childTitled(xcb_window_t frame, const std::string& title)
    {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        bool found = false;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = titleOf(children[i]) == title;
        std::free(tree);
        return found;
    }

    std::string titleOf(xcb_window_t window)
    {
        for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
            auto* atom = xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
            if (!atom)
                continue;
            auto* property = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr);
            std::free(atom);
            if (!property)
                continue;
            std::string title(static_cast<const char*>(xcb_get_property_value(property)),
                              size_t(xcb_get_property_value_length(property)));
            std::free(property);
            if (!title.empty())
                return title;
        }
        return {};
    }

    std::unique_ptr<Process> xvfb_;
    std::unique_ptr<Process> windowManager_;
    std::unique_ptr<Process> compositor_;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// One way of starting: the program, the title of the window that ends its start-up and, for
// the application, the settings it starts with.
struct Subject {
    std::string name;
    bool application = true;
    QStringList openTools;
    int guides = 0;
    bool crosshairMeasures = false;
    QString program = {}; // another build's solvandra in place of the one beside the benchmark
};

QByteArray guideGroups(int count)
{
    QJsonArray guides;
    for (int i = 0; i < count; ++i) {
        const bool vertical = i % 2 == 0;
        // Spread over the screen, a few points apart.
        const int offset = vertical ? (13 * (i / 2)) % 1920 : (11 * (i / 2)) % 1080;
        guides.append(QJsonObject{{"type", vertical ? "vertical" : "horizontal"},
                                  {"offset", offset},
                                  {"selected", false},
                                  {"locked", false}});
    }
    const QJsonObject group{
        {"frame", QJsonArray{QJsonArray{0, 0}, QJsonArray{1920, 1080}}}, {"guides", guides}, {"showDistances", false}};
    return QJsonDocument(QJsonArray{group}).toJson(QJsonDocument::Compact);
}

// The settings line of a string, as the application stores one: a quoted, escaped INI value.
QByteArray iniString(const QByteArray& text)
{
    QByteArray escaped = text;
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    return "\"" + escaped + "\"";
}

class Bench {
public:
    Bench(QString binaries, XServer& x) : binaries_(std::move(binaries)), x_(x) {}

    struct Run {
        std::unique_ptr<Process> process;
        std::optional<double> startup;
        QString settings;
    };

    Run start(const Subject& subject)
    {
        Run run;
        std::map<std::string, std::string> environment{
            {"DISPLAY", x_.display()}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", ""}};
        std::vector<std::string> arguments;
        std::string title;
        if (subject.application) {
            const QString home = dir_.filePath(QString("home-%1").arg(++count_));
            QDir().mkpath(home + "/run");
            QFile::setPermissions(home + "/run",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            run.settings = home + "/settings.conf";
            writeSettings(run.settings, subject);
            environment["HOME"] = home.toStdString();
            environment["XDG_CONFIG_HOME"] = (home + "/config").toStdString();
            environment["XDG_CACHE_HOME"] = (home + "/cache").toStdString();
            environment["XDG_RUNTIME_DIR"] = (home + "/run").toStdString();
            environment["SOLVANDRA_SETTINGS"] = run.settings.toStdString();
            arguments = {(subject.program.isEmpty() ? binaries_ + "/solvandra" : subject.program).toStdString()};
            title = "Tool Palette";
        } else {
            arguments = {(binaries_ + "/MinimalQtApp").toStdString()};
            title = "Minimal Qt";
        }
        run.process = std::make_unique<Process>(arguments, environment);
        if (const auto mapped = x_.waitForMapped(title))
            run.startup = std::chrono::duration<double>(*mapped - run.process->started()).count();
        return run;
    }

private:
    void writeSettings(const QString& path, const Subject& subject)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray tools = "[";
        for (const QString& tool : subject.openTools)
            tools += (tools.size() > 1 ? "," : "") + ("\"" + tool.toUtf8() + "\"");
        tools += "]";
        file.write("[General]\n");
        file.write("toolbox.showWelcome=false\n");
        file.write("toolbox.open=true\n");
        file.write("toolbox.openTools=" + iniString(tools) + "\n");
        if (subject.guides > 0)
            file.write("guide.groups=" + iniString(guideGroups(subject.guides)) + "\n");
        if (subject.crosshairMeasures)
            file.write("crosshair.mode=\\\"distance\\\"\n");
    }

    QString binaries_;
    XServer& x_;
    QTemporaryDir dir_;
    int count_ = 0;
};

struct Idle {
    double cpu = 0, server = 0, compositor = 0; // shares of one core
    double rss = 0, shm = 0; // MB
    std::optional<double> quit; // s
    bool openCl = false;
    size_t objects = 0;
};

int argument(int argc, char** argv, const char* name, int fallback)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return std::atoi(argv[i] + prefix.size());
    }
    return fallback;
}

QString textArgument(int argc, char** argv, const char* name)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return QString::fromLocal8Bit(argv[i] + prefix.size());
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --runs=0 measures the start-up alone.
    const int runs = std::max(0, argument(argc, argv, "runs", 1));
    const int startups = std::max(1, argument(argc, argv, "startups", 20));
    const double idleSeconds = std::max(1, argument(argc, argv, "idle-seconds", 60));
    // The tools' windows fade in and make their first captures after the palette maps, longer on
    // a loaded machine: the idle time counts from after that.
    const double settleSeconds = std::max(0, argument(argc, argv, "settle-seconds", 10));
    const QString binaries = QCoreApplication::applicationDirPath();
    for (const char* program : {"solvandra", "MinimalQtApp"}) {
        if (!QFileInfo(binaries + "/" + program).isExecutable()) {
            std::printf("AppFootprintBench: no %s beside the benchmark; nothing measured.\n", program);
            return 0;
        }
    }
    if (!QFileInfo("/usr/bin/Xvfb").isExecutable() || !QFileInfo("/usr/bin/xcompmgr").isExecutable()
        || !QFileInfo("/usr/bin/openbox").isExecutable()) {
        std::puts("AppFootprintBench: needs Xvfb, openbox and xcompmgr (scripts/install-deps); nothing measured.");
        return 0;
    }
    XServer x;
    if (!x.ok() || !x.managerRuns()) {
        std::puts("AppFootprintBench: the private X server or its window manager did not start; nothing measured.");
        return 0;
    }
    std::printf("A private Xvfb of 1920 x 1080 with openbox and xcompmgr; yardstick: a bare QWidget application\n\n");
    Bench bench(binaries, x);
    const Subject minimal{"bare QWidget application", false, {}, 0, false};
    const Subject palette{"palette alone", true, {}, 0, false};
    const QStringList six{"lens", "ruler", "frame", "guide", "monocle", "crosshair"};
    const Subject allSix{"palette + six tools", true, six, 0, false};
    const Subject allSixMeasuring{"palette + six tools, Crosshair measuring", true, six, 0, true};
    const std::vector<Subject> guides{{"palette + Guide, 10 guides", true, {"guide"}, 10, false},
                                      {"palette + Guide, 100 guides", true, {"guide"}, 100, false},
                                      {"palette + Guide, 1,000 guides", true, {"guide"}, 1000, false}};

    // Start-up, alternating, so the load of a shared machine falls on both alike; with --before,
    // another build's solvandra (its resources beside it as in a build tree) takes its turn too,
    // so before and after are measured in one run.
    const QString before = textArgument(argc, argv, "before");
    std::printf("Start-up until the first window is mapped (%d runs each, alternating)\n", startups);
    struct Series {
        std::vector<double> times, ratios;
        size_t objects = 0;
    };
    Series bare, now, earlier;
    std::vector<double> nowAgainstBefore; // per round, this build's start-up / the earlier build's
    const Subject earlierPalette{"palette alone, before", true, {}, 0, false, before};
    const auto startOnce = [&](const Subject& subject, Series& series) -> std::optional<double> {
        auto run = bench.start(subject);
        series.objects = sharedObjects(run.process->pid()).size();
        run.process->quit();
        return run.startup;
    };
    for (int i = 0; i < startups; ++i) {
        const auto a = startOnce(minimal, bare);
        const auto b = startOnce(palette, now);
        const auto c = before.isEmpty() ? std::nullopt : startOnce(earlierPalette, earlier);
        if (!a)
            continue;
        bare.times.push_back(*a * 1000);
        if (b && c)
            nowAgainstBefore.push_back(*b / *c);
        for (auto [result, series] : {std::pair{b, &now}, std::pair{c, &earlier}}) {
            if (result) {
                series->times.push_back(*result * 1000);
                series->ratios.push_back(*result / *a);
            }
        }
    }
    const auto report = [](const char* name, const Series& series) {
        std::printf("  %-44s %8.1f ms  (%zu shared objects)\n", name, median(series.times), series.objects);
    };
    const auto reportRatio = [](const char* name, const Series& series) {
        if (!series.ratios.empty())
            std::printf("  %-44s %8.2f  (runs %.2f to %.2f; goal <= 1.3)\n", name, median(series.ratios),
                        *std::min_element(series.ratios.begin(), series.ratios.end()),
                        *std::max_element(series.ratios.begin(), series.ratios.end()));
    };
    report("bare QWidget application, median", bare);
    report("Solvandra, palette, median", now);
    if (!before.isEmpty())
        report("Solvandra before (--before), palette, median", earlier);
    reportRatio("Solvandra / bare, median of run ratios", now);
    if (!before.isEmpty()) {
        reportRatio("before / bare, median of run ratios", earlier);
        std::printf("  %-44s %8.2f\n", "Solvandra / before, median of run ratios", median(nowAgainstBefore));
    }

    if (runs == 0)
        return 0;

    // Idle: settled, then measured over a while; each subject in every round.
    std::vector<Subject> subjects{minimal, palette, allSix, allSixMeasuring};
    subjects.insert(subjects.end(), guides.begin(), guides.end());
    std::map<std::string, std::vector<Idle>> idle;
    for (int round = 0; round < runs; ++round) {
        for (const Subject& subject : subjects) {
            auto run = bench.start(subject);
            if (!run.startup) {
                std::printf("  %s: no window mapped\n", subject.name.c_str());
                continue;
            }
            const pid_t pid = run.process->pid();
            sleepFor(settleSeconds);
            const double cpu0 = cpuSeconds(pid), server0 = cpuSeconds(x.serverPid()),
                         compositor0 = cpuSeconds(x.compositorPid());
            sleepFor(idleSeconds);
            Idle result;
            result.cpu = (cpuSeconds(pid) - cpu0) / idleSeconds;
            result.server = (cpuSeconds(x.serverPid()) - server0) / idleSeconds;
            result.compositor = (cpuSeconds(x.compositorPid()) - compositor0) / idleSeconds;
            result.rss = statusMegabytes(pid, "VmRSS");
            result.shm = statusMegabytes(pid, "RssShmem");
            result.openCl = mapsOpenClRuntime(pid);
            result.objects = sharedObjects(pid).size();
            result.quit = run.process->quit();
            idle[subject.name].push_back(result);
        }
    }
    const auto medianOf = [&](const std::string& name, auto field) {
        std::vector<double> values;
        for (const Idle& i : idle[name])
            values.push_back(field(i));
        return median(values);
    };
    const double minimalRss = medianOf(minimal.name, [](const Idle& i) { return i.rss; });
    std::printf("\nIdle, static screen: %d round(s) of %.0f s each, %.0f s after the start, medians\n", runs,
                idleSeconds, settleSeconds);
    std::printf("  %-44s %7s %7s %7s %8s %7s %7s %6s %7s\n", "", "CPU %", "Xvfb %", "xcomp %", "RSS MB", "x bare",
                "shm MB", "quit s", "OpenCL");
    for (const Subject& subject : subjects) {
        if (idle[subject.name].empty())
            continue;
        const auto& results = idle[subject.name];
        const bool openCl = std::any_of(results.begin(), results.end(), [](const Idle& i) { return i.openCl; });
        const double rss = medianOf(subject.name, [](const Idle& i) { return i.rss; });
        std::printf("  %-44s %7.2f %7.2f %7.2f %8.1f %7.2f %7.1f %6.2f %7s\n", subject.name.c_str(),
                    100 * medianOf(subject.name, [](const Idle& i) { return i.cpu; }),
                    100 * medianOf(subject.name, [](const Idle& i) { return i.server; }),
                    100 * medianOf(subject.name, [](const Idle& i) { return i.compositor; }), rss,
                    minimalRss > 0 ? rss / minimalRss : 0, medianOf(subject.name, [](const Idle& i) { return i.shm; }),
                    medianOf(subject.name, [](const Idle& i) { return i.quit.value_or(-1); }),
                    openCl ? "mapped" : "no");
    }
    std::puts("  goals: CPU < 0.2 % in the application and in Xvfb with all six, < 0.5 % with 1,000 guides; RSS <= 2 x"
              " bare with all six, <= 1.3 x palette alone; no OpenCL runtime on a CPU-only machine");

    // 10,000 guides: how long the process stays busy after the palette maps (the Guide's window
    // being made and painted), then quitting, after which the settings must still hold them all.
    const Subject many{"palette + Guide, 10,000 guides", true, {"guide"}, 10000, false};
    std::vector<double> mappedTimes, busyTimes, busyCpu, quitTimes;
    std::vector<int> keptCounts;
    for (int round = 0; round < runs; ++round) {
        auto run = bench.start(many);
        if (!run.startup) {
            std::printf("  %s: no window mapped\n", many.name.c_str());
            continue;
        }
        mappedTimes.push_back(*run.startup);
        // Busy: the end of the last 50-ms step in which the process used more than a fifth of a
        // core, once a second and a half has gone by without one.
        const pid_t pid = run.process->pid();
        const auto mapped = Clock::now();
        const double cpuAtMap = cpuSeconds(pid);
        double last = cpuAtMap, lastBusy = 0, cpuAtLastBusy = cpuAtMap;
        const double step = 0.05;
        while (secondsSince(mapped) < 120 && secondsSince(mapped) - lastBusy < 1.5) {
            sleepFor(step);
            const double now = cpuSeconds(pid);
            if (now - last > step / 5) {
                lastBusy = secondsSince(mapped);
                cpuAtLastBusy = now;
            }
            last = now;
        }
        busyTimes.push_back(lastBusy);
        busyCpu.push_back(cpuAtLastBusy - cpuAtMap);
        quitTimes.push_back(run.process->quit(120).value_or(-1));
        QFile settings(run.settings);
        settings.open(QIODevice::ReadOnly);
        keptCounts.push_back(int(settings.readAll().count("\\\"type\\\"")));
    }
    if (!busyTimes.empty()) {
        std::printf("\n10,000 guides (%zu run(s), medians): palette mapped after %.2f s, then busy %.2f s (runs %.2f to"
                    " %.2f; %.2f s of CPU); quit in %.2f s (goal < 1 s), %d guides saved\n",
                    busyTimes.size(), median(mappedTimes), median(busyTimes),
                    *std::min_element(busyTimes.begin(), busyTimes.end()),
                    *std::max_element(busyTimes.begin(), busyTimes.end()), median(busyCpu), median(quitTimes),
                    *std::min_element(keptCounts.begin(), keptCounts.end()));
    }
    return 0;
}
