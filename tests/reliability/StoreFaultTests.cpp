// What the game does when its saved progress meets a fault: a damaged file, tables of another
// program, another owner, a read-only folder, a full disk, a lock held by someone else, and two
// copies of the game on one folder. One row each in the table below; the last tests show that a
// solve reaches the file in one transaction and that the frame saves what a lock refused.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Files.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "tests/game/PlayHarness.h"
#include "tests/support/Garbage.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;
using engine::log::LogCapture;
using testsupport::Garbage;
using testsupport::TempDir;

// ---- files ----

std::string Bytes(const std::string& path) {
    engine::Result<std::string> bytes = engine::ReadFile(path);
    return bytes ? *bytes : std::string();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The names in `dir`, sorted.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool AnyMovedAside(const std::string& dir) {
    for (const std::string& name : Entries(dir)) {
        if (name.find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

// Runs SQL on the file through a connection of the test's own.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// SQLite's own verdict on the file: "ok" for an intact database.
std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

// Progress as a player at level 8 has it: best solved 7.
void SaveProgress(const std::string& path) {
    auto store = Store::Open(path);
    ASSERT_TRUE(store->persistent());
    store->SetInt("SaveLlMax", 7);
    store->SetInt("lvMaxMainSceen", 7);
    store->SetInt("reachedlevel", 8);
    store->SetInt("curReachedlevel", 8);
}

// A key's value as the file holds it, read by a fresh store (-1 when absent).
int OnDisk(const std::string& path, const std::string& key) {
    auto store = Store::OpenReadOnly(path);
    if (!store) return -2;
    return (*store)->HasKey(key) ? (*store)->GetInt(key) : -1;
}

// ---- another user ----

bool IsRoot() {
    return geteuid() == 0;
}

uid_t PlayerUid() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// Hands `path` to the player who runs the game in AsPlayer (only as root; otherwise it is ours).
void GiveToPlayer(const std::string& path) {
    if (IsRoot()) {
        ASSERT_EQ(chown(path.c_str(), PlayerUid(), PlayerUid()), 0);
    }
}

// Runs `player` in a forked child. As root it first becomes the user nobody: root reads and
// writes whatever the file modes say, so permissions only mean something to another user. The
// child's failed checks print there and fail the test here.
void AsPlayer(const std::function<void()>& player) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (IsRoot() &&
            (setgroups(0, nullptr) != 0 || setgid(PlayerUid()) != 0 || setuid(PlayerUid()) != 0)) {
            ADD_FAILURE() << "cannot become the user nobody";
        } else {
            player();
        }
        fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the player's side failed (its messages are above)";
}

// ---- the game executable ----

struct Run {
    int rc = -1;
    std::string out, err;
};

// Runs the game with `args` (after --data-dir `dataDir`) on the test content.
Run RunGame(const std::string& dataDir, const std::vector<std::string>& args) {
    TempDir capture("mlrun");
    chmod(capture.path().c_str(), 0777);  // the player may be another user
    const std::string outPath = capture / "out", errPath = capture / "err";
    pid_t child = fork();
    if (child == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        setenv("MISSINGLINE_CONTENT", ML_TEST_DATA_DIR "/play", 1);
        std::vector<std::string> all = {ML_GAME_BINARY, "--data-dir", dataDir};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(ML_GAME_BINARY, argv.data());
        _exit(127);
    }
    Run run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.rc = WEXITSTATUS(status);
    }
    run.out = Bytes(outPath);
    run.err = Bytes(errPath);
    while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run;
}

// Runs the game from launch into the play scene and checks the level it opens there; true when
// the game ran to its end and showed `level`.
bool GameOpensLevel(const std::string& dataDir, int level) {
    TempDir scriptDir("mlscript");
    chmod(scriptDir.path().c_str(), 0755);
    const std::string script = scriptDir / "open.txt";
    WriteBytes(script, "wait 0.5\nclick BtnPlay\nframes 2\nexpect-text Leveltext LEVEL " +
                           std::to_string(level) + "\n");
    chmod(script.c_str(), 0644);
    Run run = RunGame(dataDir, {"--script", script});
    EXPECT_EQ(run.rc, 0) << run.err;
    return run.rc == 0;
}

const std::vector<std::string> kSolveScript = {"--script",
                                               ML_TEST_DATA_DIR "/../play/solve-fixture.txt"};

// ---- a full disk ----

// A small file system that can be filled up and freed again, in a forked child: a 512 KiB tmpfs
// in a mount namespace of the child's own, or, where the machine allows no namespace, a limit on
// the size of files the child may write (RLIMIT_FSIZE), which SQLite meets as the same refused
// write.
class SmallDisk {
public:
    explicit SmallDisk(std::string dir) : dir_(std::move(dir)) {}

    // Sets the disk up; false (with `how` telling why) when neither way works.
    bool Mount(std::string& how) {
        if (MountTmpfs()) {
            how = "tmpfs";
            return true;
        }
        how = "RLIMIT_FSIZE";
        tmpfs_ = false;
        return true;
    }
    // No more room: the disk is filled, or the file size limit drops to what is written.
    void Fill() {
        if (!tmpfs_) {
            signal(SIGXFSZ, SIG_IGN);  // a refused write, not a dead process
            rlimit limit{static_cast<rlim_t>(LargestFile()), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            return;
        }
        std::string block(4096, 'x');
        int fd = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, block.data(), 1) > 0) {
        }
        close(fd);
    }
    void Free() {
        if (!tmpfs_) {
            rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            return;
        }
        fs::remove(dir_ + "/filler");
    }

private:
    bool MountTmpfs() {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWNS | (IsRoot() ? 0 : CLONE_NEWUSER)) != 0) return false;
        if (!IsRoot()) {
            auto put = [](const std::string& file, const std::string& text) {
                std::ofstream(file) << text;
            };
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Private first, so the tmpfs never shows outside this process.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        return mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    off_t LargestFile() const {
        off_t largest = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            largest = std::max<off_t>(largest, static_cast<off_t>(entry.file_size()));
        }
        return largest;
    }

    std::string dir_;
    bool tmpfs_ = true;
};

// ---- the rows ----

// Each row sets up one fault in a fresh folder and checks what the game does about it.
void TruncatedFile(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    {
        auto store = Store::Open(path);
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), "value");
    }
    std::string intact = Bytes(path);
    ASSERT_GT(intact.size(), 8192u);
    const std::string cut = intact.substr(0, intact.size() / 2);
    WriteBytes(path, cut);
    LogCapture log;
    auto store = Store::Open(path);
    EXPECT_TRUE(log.Contains(spdlog::level::err, "moved"));
    EXPECT_TRUE(store->persistent()) << "a fresh store takes the damaged one's place";
    EXPECT_FALSE(store->HasKey("key1"));
    ASSERT_TRUE(AnyMovedAside(dir));
    for (const std::string& name : Entries(dir)) {
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
            EXPECT_EQ(Bytes(dir + "/" + name), cut) << "kept byte for byte";
        }
    }
}

void RandomBytes(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    WriteBytes(path, Garbage(5000));
    auto store = Store::Open(path);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(AnyMovedAside(dir));
    store->SetInt("reachedlevel", 2);
    store.reset();
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 2);
}

void EmptyFile(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    WriteBytes(path, "");
    auto store = Store::Open(path);
    EXPECT_TRUE(store->persistent()) << "an empty file is an empty database, used as it is";
    EXPECT_FALSE(AnyMovedAside(dir));
    store->SetInt("reachedlevel", 2);
    store.reset();
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 2);
}

void DirectoryInPlace(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    fs::create_directory(path);
    WriteBytes(path + "/mine", "a file of the player's");
    LogCapture log;
    auto store = Store::Open(path);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(log.Contains(spdlog::level::err, "progress will not be kept"));
    store->SetInt("reachedlevel", 2);
    EXPECT_EQ(store->GetInt("reachedlevel"), 2) << "the game plays on, in memory";
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Bytes(path + "/mine"), "a file of the player's");
    EXPECT_FALSE(AnyMovedAside(dir));
}

void ForeignSchema(const std::string& dir, const std::string& sql) {
    const std::string path = dir + "/prefs.db";
    Sql(path, sql);
    const std::string foreign = Bytes(path);
    LogCapture log;
    auto store = Store::Open(path);
    EXPECT_TRUE(log.Contains(spdlog::level::err, "not this game's store"));
    ASSERT_TRUE(AnyMovedAside(dir));
    ASSERT_TRUE(store->persistent());
    store->SetInt("reachedlevel", 9);
    store->SetInt("muted", 1);
    EXPECT_EQ(store->unsavedCount(), 0u) << "writes reach the file again";
    store.reset();
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 9);
}

void ForeignCheckConstraint(const std::string& dir) {
    ForeignSchema(dir,
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value CHECK (value < 0));"
                  "INSERT INTO prefs VALUES ('SaveLlMax', -1);");
}

void ForeignTrigger(const std::string& dir) {
    ForeignSchema(dir,
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                  "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); "
                  "END;");
}

void AnotherOwnerUnreadable(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    SaveProgress(path);
    const std::string saved = Bytes(path);
    GiveToPlayer(dir);
    // Root's file, shut to everyone else; without root, the player's own file shut to all.
    ASSERT_EQ(chmod(path.c_str(), IsRoot() ? 0600 : 0000), 0);
    AsPlayer([&] {
        LogCapture log;
        auto store = Store::Open(path);
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(log.Contains(spdlog::level::err, "progress will not be kept"));
        store->SetInt("reachedlevel", 9);
        EXPECT_EQ(store->GetInt("reachedlevel"), 9) << "the game plays on, in memory";
        EXPECT_FALSE(AnyMovedAside(dir)) << "an intact file is not moved";
        EXPECT_TRUE(GameOpensLevel(dir, 1)) << "the game plays, from the first level";
    });
    chmod(path.c_str(), 0600);
    EXPECT_EQ(Bytes(path), saved) << "and not touched";
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 8);
}

void AnotherOwnerReadable(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    SaveProgress(path);
    const std::string saved = Bytes(path);
    GiveToPlayer(dir);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    AsPlayer([&] {
        LogCapture log;
        auto store = Store::Open(path);
        EXPECT_TRUE(store->readOnly());
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->GetInt("reachedlevel"), 8) << "the saved progress shows";
        store->SetInt("reachedlevel", 9);
        EXPECT_EQ(store->GetInt("reachedlevel"), 9);
        EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"reachedlevel\" is not saved"));
        EXPECT_FALSE(AnyMovedAside(dir));
        store.reset();
        EXPECT_TRUE(GameOpensLevel(dir, 8)) << "the game opens the saved level";
    });
    chmod(path.c_str(), 0644);
    EXPECT_EQ(Bytes(path), saved);
}

void ReadOnlyFolder(const std::string& dir) {
    const std::string folder = dir + "/data";
    const std::string path = folder + "/prefs.db";
    SaveProgress(path);
    GiveToPlayer(folder);
    GiveToPlayer(path);
    const std::vector<std::string> before = Entries(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    AsPlayer([&] {
        LogCapture log;
        auto store = Store::Open(path);
        EXPECT_TRUE(store->readOnly());
        EXPECT_EQ(store->GetInt("reachedlevel"), 8) << "the saved progress shows";
        EXPECT_EQ(store->GetInt("SaveLlMax"), 7);
        store->SetInt("SaveLlMax", 8);
        EXPECT_EQ(store->GetInt("SaveLlMax"), 8) << "kept in memory for the run";
        EXPECT_TRUE(log.Contains(spdlog::level::err, "read-only"));
        store.reset();
        EXPECT_TRUE(GameOpensLevel(folder, 8)) << "the game opens the saved level";
    });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(Entries(folder), before) << "nothing created or moved";
    EXPECT_EQ(OnDisk(path, "SaveLlMax"), 7);
}

void DiskFull(const std::string& dir) {
    const std::string folder = dir + "/disk";
    fs::create_directory(folder);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SmallDisk disk(folder);
        std::string how;
        disk.Mount(how);
        std::printf("[ disk     ] a full disk by %s\n", how.c_str());
        const std::string path = folder + "/prefs.db";
        {
            auto store = Store::Open(path);
            EXPECT_TRUE(store->persistent());
            store->SetInt("reachedlevel", 8);
            disk.Fill();
            LogCapture log;
            const std::string config(200 * 1024, 'c');  // more than any room left
            store->SetString("sc_remote_config", config);
            store->SetInt("reachedlevel", 9);
            EXPECT_TRUE(log.Contains(spdlog::level::err, "cannot save"));
            EXPECT_EQ(store->unsavedCount(), 2u) << "both changes wait";
            EXPECT_EQ(store->GetInt("reachedlevel"), 9) << "and reads see them";
            EXPECT_EQ(store->GetString("sc_remote_config"), config);
            disk.Free();
            for (int frame = 0; frame < 200 && store->unsavedCount() > 0; ++frame) {
                store->RetryUnsaved();
            }
            EXPECT_EQ(store->unsavedCount(), 0u) << "saved once there is room again";
        }
        EXPECT_EQ(OnDisk(path, "reachedlevel"), 9);
        EXPECT_EQ(IntegrityOf(path), "ok");
        fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's messages";
}

// Another process takes the write lock for `seconds`; returns its id once it holds it.
pid_t HoldLock(const std::string& path, double seconds) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char byte = rc == SQLITE_OK ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1 || byte != 1) child = -1;
    close(ready[0]);
    return child;
}

void LockHeldBriefly(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    auto store = Store::Open(path);
    store->SetInt("muted", 0);
    pid_t holder = HoldLock(path, 0.15);
    ASSERT_GT(holder, 0);
    LogCapture log;
    store->SetInt("muted", 1);  // the music switch, pressed while the lock is held
    EXPECT_TRUE(log.Contains(spdlog::level::err, "cannot save \"muted\""));
    EXPECT_EQ(store->GetInt("muted"), 1);
    // Frames go on; each gives the store its moment.
    for (int frame = 0; frame < 180 && store->unsavedCount() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        store->RetryUnsaved();
    }
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_TRUE(log.Contains(spdlog::level::info, "saved the waiting changes"));
    EXPECT_EQ(OnDisk(path, "muted"), 1) << "the switch survives";
}

void LockHeldWholeRun(const std::string& dir) {
    Store::Open(dir + "/prefs.db");  // a store with nothing saved yet, as a first run finds it
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Run run = RunGame(dir, kSolveScript);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(run.rc, 0) << "the game plays the level to its end: " << run.err;
    EXPECT_NE(run.err.find("cannot save"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("were never saved"), std::string::npos) << run.err;
    EXPECT_EQ(IntegrityOf(dir + "/prefs.db"), "ok");
    EXPECT_EQ(OnDisk(dir + "/prefs.db", "reachedlevel"), -1) << "the file is as it was";
}

void TwoGamesOnOneFolder(const std::string& dir) {
    std::vector<pid_t> games;
    for (int i = 0; i < 2; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(RunGame(dir, kSolveScript).rc);
        games.push_back(child);
    }
    for (pid_t game : games) {
        int status = 0;
        waitpid(game, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "both games play";
    }
    EXPECT_EQ(IntegrityOf(dir + "/prefs.db"), "ok");
    EXPECT_FALSE(AnyMovedAside(dir));
    EXPECT_EQ(OnDisk(dir + "/prefs.db", "reachedlevel"), 2) << "both solved level 1";
}

void TwoWritersInterleaved(const std::string& dir) {
    const std::string path = dir + "/prefs.db";
    Store::Open(path);  // the file exists, in write-ahead mode, before both start
    constexpr int kWrites = 300;
    std::vector<pid_t> writers;
    for (const char* name : {"a", "b"}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::log::SetConsoleLevel(spdlog::level::off);
            auto store = Store::Open(path);
            for (int i = 1; i <= kWrites; ++i) {
                Store::Batch both(*store);
                store->SetInt(std::string(name) + std::to_string(i % 20), i);
                store->SetInt("shared", i);
                store->RetryUnsaved();
            }
            store.reset();  // closing saves whatever still waits
            _exit(0);
        }
        writers.push_back(child);
    }
    for (pid_t writer : writers) waitpid(writer, nullptr, 0);
    EXPECT_EQ(IntegrityOf(path), "ok");
    for (const char* name : {"a", "b"}) {
        for (int k = 0; k < 20; ++k) {
            const int last = kWrites - ((kWrites - k) % 20);
            EXPECT_EQ(OnDisk(path, std::string(name) + std::to_string(k)), last)
                << name << k << ": neither writer loses the other's values";
        }
    }
    EXPECT_EQ(OnDisk(path, "shared"), kWrites) << "the last writer's value";
}

void PrintPrefsMissingStore(const std::string& dir) {
    Run run = RunGame(dir + "/none/yet", {"--print-prefs"});
    EXPECT_EQ(run.rc, 0) << run.err;
    EXPECT_EQ(run.out, "{}") << "no store yet is no progress yet";
    EXPECT_FALSE(fs::exists(dir + "/none")) << "no folder created";
}

void PrintPrefsIntactStore(const std::string& dir) {
    SaveProgress(dir + "/prefs.db");
    const std::vector<std::string> before = Entries(dir);
    const std::string saved = Bytes(dir + "/prefs.db");
    Run run = RunGame(dir, {"--print-prefs"});
    EXPECT_EQ(run.rc, 0) << run.err;
    EXPECT_EQ(run.out,
              R"({"SaveLlMax":7,"curReachedlevel":8,"lvMaxMainSceen":7,"reachedlevel":8})");
    EXPECT_EQ(Entries(dir), before) << "no lock or log file left beside it";
    EXPECT_EQ(Bytes(dir + "/prefs.db"), saved);
}

void PrintPrefsDamagedStore(const std::string& dir) {
    WriteBytes(dir + "/prefs.db", Garbage(5000));
    Run run = RunGame(dir, {"--print-prefs"});
    EXPECT_EQ(run.rc, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot read the saved progress"), std::string::npos) << run.err;
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"prefs.db"}) << "nothing moved aside";
    EXPECT_EQ(Bytes(dir + "/prefs.db"), Garbage(5000));
}

void PrintPrefsReadOnlyFolder(const std::string& dir) {
    const std::string folder = dir + "/data";
    SaveProgress(folder + "/prefs.db");
    GiveToPlayer(folder);
    GiveToPlayer(folder + "/prefs.db");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    AsPlayer([&] {
        Run run = RunGame(folder, {"--print-prefs"});
        EXPECT_EQ(run.rc, 0) << run.err;
        EXPECT_NE(run.out.find("\"reachedlevel\":8"), std::string::npos) << run.out;
    });
    chmod(folder.c_str(), 0755);
}

struct Row {
    const char* name;
    void (*run)(const std::string& dir);
};

// fault | what the game does (checked by the row's function)
const Row kRows[] = {
    {"truncated_file", TruncatedFile},         // moved aside byte for byte; a fresh store on disk
    {"random_bytes", RandomBytes},             // the same
    {"empty_file", EmptyFile},                 // used as an empty store, nothing moved
    {"directory_in_place", DirectoryInPlace},  // memory for the run, logged; folder untouched
    {"foreign_schema_check", ForeignCheckConstraint},      // moved aside; writes work again
    {"foreign_schema_trigger", ForeignTrigger},            // the same
    {"another_owner_unreadable", AnotherOwnerUnreadable},  // memory, logged; file not moved
    {"another_owner_readable", AnotherOwnerReadable},      // read-only: progress shows
    {"read_only_folder", ReadOnlyFolder},                  // read-only: progress shows
    {"disk_full", DiskFull},                    // changes kept and read; saved once there is room
    {"lock_held_briefly", LockHeldBriefly},     // refused, kept, saved on a later frame
    {"lock_held_whole_run", LockHeldWholeRun},  // plays on, logs the loss; file intact
    {"two_games_one_folder", TwoGamesOnOneFolder},               // both play; intact; progress kept
    {"two_writers_interleaved", TwoWritersInterleaved},          // every value lands; intact
    {"print_prefs_missing_store", PrintPrefsMissingStore},       // {} and exit 0; nothing created
    {"print_prefs_intact_store", PrintPrefsIntactStore},         // the keys; nothing created
    {"print_prefs_damaged_store", PrintPrefsDamagedStore},       // exit 1 and why; nothing moved
    {"print_prefs_read_only_folder", PrintPrefsReadOnlyFolder},  // the keys
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class StoreFault : public testing::TestWithParam<Row> {};

TEST_P(StoreFault, TheGameKeepsGoingAndLosesNothingItCouldKeep) {
    TempDir dir("mlfault");
    chmod(dir.path().c_str(), 0755);  // the player may be another user
    GetParam().run(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFault, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

// ---- a solve and the file ----

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Transactions committed to the write-ahead log since it last restarted: frames whose salt
// matches the log's header and that carry a commit mark.
int CommitsInLog(const std::string& path) {
    const std::string wal = Bytes(path + "-wal");
    if (wal.size() < 32) return 0;
    const std::uint32_t pageSize = BigEndian32(wal, 8);
    int commits = 0;
    for (std::size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        if (BigEndian32(wal, at + 8) != BigEndian32(wal, 16) ||
            BigEndian32(wal, at + 12) != BigEndian32(wal, 20))
            break;
        if (BigEndian32(wal, at + 4) != 0) ++commits;
    }
    return commits;
}

TEST(StoreSolve, ASolveReachesTheFileInOneTransaction) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    playtest::PlayHarness play(
        [](engine::Store& s, Vorlicket::PlaySceneContent&) {
            s.SetInt("SaveLlMax", 7);
            s.SetInt("lvMaxMainSceen", 7);
            s.SetInt("reachedlevel", 8);
            s.SetInt("curReachedlevel", 8);
        },
        [&](engine::Platform& p) { p.store = Store::Open(path); });
    const int before = CommitsInLog(path);
    play.Stroke(playtest::TopSide());
    ASSERT_EQ(play.mgr()._level, 9);
    EXPECT_EQ(CommitsInLog(path) - before, 1) << "all three keys or none";
    EXPECT_EQ(OnDisk(path, "SaveLlMax"), 8);
    EXPECT_EQ(OnDisk(path, "lvMaxMainSceen"), 8);
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 9);
}

TEST(StoreSolve, ABatchKilledBeforeItEndsLeavesNoneOfItsWrites) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    SaveProgress(path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::log::SetConsoleLevel(spdlog::level::off);
        auto store = Store::Open(path);
        Store::Batch solve(*store);
        store->SetInt("SaveLlMax", 8);
        store->SetInt("lvMaxMainSceen", 8);
        raise(SIGKILL);  // between the writes of one solve
        store->SetInt("reachedlevel", 9);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(OnDisk(path, "SaveLlMax"), 7);
    EXPECT_EQ(OnDisk(path, "lvMaxMainSceen"), 7);
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 8);
}

TEST(StoreSolve, TheFrameSavesASolveThatALockRefused) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    SaveProgress(path);
    playtest::PlayHarness play({}, [&](engine::Platform& p) { p.store = Store::Open(path); });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    play.Stroke(playtest::TopSide());
    play.Frames(120);  // past the writes the solve's later checks make, refused as well
    EXPECT_EQ(play.data().reachedlevel, 9) << "the game reads its own progress meanwhile";
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 8);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No write of the game's comes now: only the frame's own try can save them. The longest wait
    // between tries is about a second.
    play.Frames(70);
    EXPECT_EQ(play.store().unsavedCount(), 0u);
    EXPECT_EQ(OnDisk(path, "SaveLlMax"), 8);
    EXPECT_EQ(OnDisk(path, "reachedlevel"), 9);
}

}  // namespace
