#include "engine/services/PreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include "engine/services/BrowserStorage.h"
#endif

#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/World.h"

#include <ctime>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Status = PreferenceFile::Status;
using Change = PreferenceFile::Change;

std::string Describe(std::optional<int> value) {
    return value ? std::to_string(*value) : std::string("nothing");
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A stale journal beside a fresh file would be replayed into it, so it goes even if it cannot be kept.
void MoveOrRemove(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return;
    fs::rename(from, to, ec);
    if (ec) fs::remove(from, ec);
}

} // namespace

PreferenceStore::~PreferenceStore() {
    World::ForgetService(this);
    Close();
}

PreferenceStore& PreferenceStore::Current() {
    if (World* world = World::CurrentOrNull()) return world->ServiceOrLocal<PreferenceStore>();
    static PreferenceStore outsideEveryWorld;
    return outsideEveryWorld;
}

bool PreferenceStore::Open(const std::string& path) {
    Close();
    if (path.empty()) {
        Log::Error("Preferences: no file path given; keeping values in memory only");
        return false;
    }
    opened_ = true;
    path_ = path;
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        EnterFailing(fmt::format("cannot create the directory {} ({})", parent.string(), ec.message()));
        return false;
    }
    return Connect(true) && FlushPending(true);
}

void PreferenceStore::Close() {
    if (opened_ && !FlushPending(true))
        Log::Error("Preferences {}: {} value(s) held in memory could not be saved before closing", path_,
                   pending_.size());
    file_.Close();
    opened_ = false;
    fileReady_ = false;
    failing_ = false;
    readFailing_ = false;
    fileSeen_ = false;
    path_.clear();
    values_.clear();
    pending_.clear();
}

void PreferenceStore::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    file_.SetBusyTimeout(milliseconds);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    std::optional<int> value = Lookup(key);
    return value ? *value : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) {
    return Lookup(key).has_value();
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Change change;
    change.value = value;
    Apply(key, change);
    if (observer_) observer_(key, value);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Change change;
    change.kind = Change::Kind::Delete;
    Apply(key, change);
}

PreferenceFile::Sum PreferenceStore::AddInt(const std::string& key, int amount, int floor) {
    PreferenceFile::Sum sum;
    if (fileReady_ && pending_.count(key) == 0) {
        file_.SetBusyTimeout(failing_ ? 0 : busyTimeoutMs_);
        Status status = file_.Add(key, amount, floor, sum);
        file_.SetBusyTimeout(busyTimeoutMs_);
        if (status == Status::Ok) {
            values_[key] = sum.value;
#ifdef __EMSCRIPTEN__
            RequestBrowserSync();
#endif
            if (observer_) observer_(key, sum.value);
            return sum;
        }
        if (status != Status::Corrupt) EnterFailing(fmt::format("cannot save ({})", file_.LastError()));
    }
    // Held: added to what is known now, and to what the file holds once it can be written.
    const std::optional<int> before = Known(key);
    sum = PreferenceFile::AddTo(before, amount, floor);
    auto held = pending_.find(key);
    const bool wasHeld = held != pending_.end();
    if (!wasHeld) {
        Change change;
        change.kind = Change::Kind::Add;
        change.value = amount;
        change.floor = floor;
        pending_[key] = change;
    } else if (held->second.kind == Change::Kind::Add) {
        held->second.value = SaturatingAdd(held->second.value, amount);
    } else {
        held->second.kind = Change::Kind::Set; // a held value plus the amount
        held->second.value = sum.value;
    }
    values_[key] = sum.value;
    FlushPending(false);
    if (!wasHeld) TieToFile(key, before);
    // A write that got through added to the file's value, which may differ from the memory's.
    if (std::optional<int> known = Known(key)) sum.value = *known;
    if (observer_) observer_(key, sum.value);
    return sum;
}

void PreferenceStore::Apply(const std::string& key, Change change) {
    const std::optional<int> value =
        change.kind == Change::Kind::Set ? std::optional<int>(change.value) : std::nullopt;
    // Nothing held: written at once, without a held entry (and its heap block).
    if (fileReady_ && !failing_ && pending_.empty()) {
        Status status = file_.Put(key, value);
        if (status == Status::Ok) {
            values_[key] = value;
#ifdef __EMSCRIPTEN__
            RequestBrowserSync();
#endif
            return;
        }
        if (status != Status::Corrupt) EnterFailing(fmt::format("cannot save ({})", file_.LastError()));
    }
    const std::optional<int> before = Known(key);
    auto held = pending_.find(key);
    const bool wasHeld = held != pending_.end();
    // A change made now is written over whatever the file holds; one that has to wait, below, is not.
    if (wasHeld) change.unlessChangedFrom = held->second.unlessChangedFrom;
    pending_[key] = change;
    values_[key] = value;
    FlushPending(false);
    if (!wasHeld) TieToFile(key, before);
}

void PreferenceStore::TieToFile(const std::string& key, std::optional<int> before) {
    auto held = pending_.find(key);
    // Without a look at the file there is nothing to compare with.
    if (held != pending_.end() && fileSeen_) held->second.unlessChangedFrom = before;
}

std::optional<int> PreferenceStore::Known(const std::string& key) const {
    auto known = values_.find(key);
    if (known == values_.end()) return std::nullopt;
    return known->second;
}

bool PreferenceStore::Flush() {
    return FlushPending(true);
}

std::optional<int> PreferenceStore::Lookup(const std::string& key) {
    if (pending_.count(key)) return Known(key);
    if (fileReady_) {
        // The file, not the memory copy, so a second running game's writes are seen.
        std::optional<int> value;
        Status status = file_.Read(key, value);
        if (status == Status::Ok) {
            readFailing_ = false;
            values_[key] = value;
            return value;
        }
        if (status == Status::Corrupt) {
            std::string error = file_.LastError();
            file_.Close();
            fileReady_ = false;
            if (QuarantineFile(error) && Connect(false)) FlushPending(true);
        } else if (status == Status::Failed && !readFailing_) {
            Log::Warning("Preferences {}: cannot read '{}' ({}); using the value held in memory", path_, key,
                         file_.LastError());
            readFailing_ = true;
        }
    }
    return Known(key);
}

bool PreferenceStore::Connect(bool atOpen) {
    int timeout = failing_ ? 0 : busyTimeoutMs_;
    Status status = file_.Open(path_, timeout);
    if (status == Status::Corrupt) {
        if (!QuarantineFile(file_.LastError())) return false;
        status = file_.Open(path_, timeout);
    }
    std::map<std::string, int> stored;
    if (status == Status::Ok) status = file_.ReadAll(stored);
    if (status != Status::Ok) {
        std::string error = file_.LastError();
        file_.Close();
        // A file we may not write to can usually still be read: start from what it holds.
        if (atOpen && PreferenceFile::ReadAllReadOnly(path_, stored)) {
            values_.clear();
            values_.insert(stored.begin(), stored.end());
            fileSeen_ = true;
        }
        EnterFailing(fmt::format("cannot open ({})", error));
        return false;
    }
    file_.SetBusyTimeout(busyTimeoutMs_);
    // The file is authoritative except for writes still held in memory.
    values_.clear();
    values_.insert(stored.begin(), stored.end());
    for (const auto& [key, change] : pending_) {
        if (change.kind == Change::Kind::Set)
            values_[key] = change.value;
        else if (change.kind == Change::Kind::Delete)
            values_[key] = std::nullopt;
        else
            values_[key] = PreferenceFile::AddTo(Known(key), change.value, change.floor).value;
    }
    fileReady_ = true;
    fileSeen_ = true;
    return true;
}

bool PreferenceStore::FlushPending(bool patient) {
    if (pending_.empty()) return true;
    if (!opened_) return false;
    // A second try only follows a corrupt file that was moved aside for a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!fileReady_ && !Connect(false)) return false;
        // During a known outage a write must not stall the frame waiting for the other game's lock.
        file_.SetBusyTimeout(failing_ && !patient ? 0 : busyTimeoutMs_);
        Status status = file_.Write(pending_, outcomes_);
        file_.SetBusyTimeout(busyTimeoutMs_);
        if (status == Status::Ok) {
            if (failing_)
                Log::Info("Preferences {}: writable again; saved {} held value(s)", path_, pending_.size());
            Written();
            pending_.clear();
            failing_ = false;
#ifdef __EMSCRIPTEN__
            RequestBrowserSync(); // the file lives in memory until then
#endif
            return true;
        }
        if (status != Status::Corrupt) {
            EnterFailing(fmt::format("cannot save ({})", file_.LastError()));
            return false;
        }
        std::string error = file_.LastError();
        file_.Close();
        fileReady_ = false;
        if (!QuarantineFile(error)) return false;
    }
    return false;
}

// The file's word on the additions and on held values that met a value another game stored meanwhile.
void PreferenceStore::Written() {
    for (const PreferenceFile::Outcome& outcome : outcomes_) {
        if (outcome.kept)
            Log::Warning("Preferences {}: another game stored {} under '{}' while this one could not write; "
                         "kept it over the held {}",
                         path_, Describe(outcome.value), outcome.key, Describe(Known(outcome.key)));
        values_[outcome.key] = outcome.value;
    }
    outcomes_.clear();
}

bool PreferenceStore::QuarantineFile(const std::string& error) {
    std::string movedTo;
    if (!MoveAside(movedTo)) {
        EnterFailing(fmt::format("the file is unreadable ({}) and cannot be moved aside", error));
        return false;
    }
    Log::Error("Preferences file {} is unreadable ({}); moved it aside to {} and started a fresh store",
               path_, error, movedTo);
    // Everything still known goes into the fresh file, as it stands.
    for (const auto& [key, value] : values_) {
        if (!value) continue;
        Change change;
        change.value = *value;
        pending_[key] = change;
    }
    for (auto& [key, change] : pending_)
        change.unlessChangedFrom.reset();
    return true;
}

bool PreferenceStore::MoveAside(std::string& movedTo) {
    const std::string stem = path_ + ".corrupt-" + Timestamp();
    std::string target = stem;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n)
        target = stem + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) return false;
    MoveOrRemove(path_ + "-wal", target + "-wal");
    MoveOrRemove(path_ + "-shm", target + "-shm");
    movedTo = target;
    return true;
}

void PreferenceStore::EnterFailing(const std::string& what) {
    if (!failing_)
        Log::Error("Preferences {}: {}; keeping values in memory and retrying on later writes", path_, what);
    failing_ = true;
}

} // namespace engine
