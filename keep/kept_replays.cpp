// kept_replays.cpp -- dated replays saved, listed and pruned.
#include "keep/kept_replays.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/text_scan.hpp"

namespace karnea {

namespace fs = std::filesystem;

namespace {

bool Digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYYMMDD-HHMMSS.rpy" or "YYYYMMDD-HHMMSS-N.rpy" (N from 2, as KeepReplay numbers them): the
// stamp and N (1 without it).
bool ReadName(std::string_view name, std::string& stamp, int& number) {
    if (name.size() < 19 || !name.ends_with(".rpy")) return false;
    const std::string_view base = name.substr(0, name.size() - 4);
    if (!Digits(base.substr(0, 8)) || base[8] != '-' || base.size() < 15 ||
        !Digits(base.substr(9, 6))) {
        return false;
    }
    number = 1;
    if (base.size() != 15) {
        const std::string_view n = base.substr(16);
        if (base[15] != '-' || !Digits(n) || n.size() > 3 || n[0] == '0') return false;
        number = std::stoi(std::string(n));
        if (number < 2) return false;
    }
    stamp = std::string(base.substr(0, 15));
    return true;
}

// Newer first: the later kept, then the later stamp and number.
bool Newer(const KeptReplay& a, const KeptReplay& b) {
    if (a.order != b.order) return a.order > b.order;
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    if (a.number != b.number) return a.number > b.number;
    return a.file > b.file;
}

constexpr std::string_view kOrderLine = "# kept ";
// More runs than anyone keeps; a larger N is no order of this game's (and one more than it
// always fits).
constexpr long long kMaxOrder = 1'000'000'000'000;

// The "# kept N" line of a header, or 0.
long long ReadOrder(std::string_view head) {
    for (std::size_t at = 0; at < head.size();) {
        std::size_t end = head.find('\n', at);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') break;  // the events begin
        long long order = 0;
        if (line.starts_with(kOrderLine) && ParseNumber(line.substr(kOrderLine.size()), order) &&
            order > 0 && order <= kMaxOrder) {
            return order;
        }
    }
    return 0;
}

// Reads what the list shows of one kept replay from the top of its text.
void ReadHead(std::string_view head, KeptReplay& k) {
    std::string error;
    k.order = ReadOrder(head);
    if (ReadReplayInfo(head, k.info, error)) {
        k.readable = true;
    } else {
        k.problem = error;
    }
}

}  // namespace

// The version line, the run's lines and the order come first: everything the list shows is in
// the first few hundred bytes (the records and the name table follow).
constexpr std::size_t kReplayHeadBytes = 4096;

bool IsKeptReplayName(std::string_view name) {
    std::string stamp;
    int number = 0;
    return ReadName(name, stamp, number);
}

std::vector<KeptReplay> ListKeptReplays(FileOps& io, const fs::path& dir) {
    std::vector<KeptReplay> out;
    for (const FolderEntry& entry : io.List(dir.string())) {
        const std::string& name = entry.name;
        if (!name.ends_with(".rpy") || name == "last.rpy") continue;
        KeptReplay k;
        k.file = name;
        if (entry.regular) k.inode = entry.inode;
        k.ours = ReadName(name, k.stamp, k.number) && entry.regular;
        std::string text;
        std::string error;
        if (!io.ReadStart((dir / name).string(), kReplayHeadBytes, text, error)) {
            k.problem = error;
        } else {
            // A line cut by the end of what was read is not read.
            if (text.size() == kReplayHeadBytes) text.erase(text.rfind('\n') + 1);
            ReadHead(text, k);
        }
        out.push_back(std::move(k));
    }
    std::sort(out.begin(), out.end(), Newer);
    return out;
}

std::vector<std::string> PruneList(const std::vector<KeptReplay>& kept, int best, int latest,
                                   const std::string& keep) {
    std::vector<const KeptReplay*> by_date;
    for (const KeptReplay& k : kept) {
        if (k.ours && k.readable) by_date.push_back(&k);
    }
    std::sort(by_date.begin(), by_date.end(),
              [](const KeptReplay* a, const KeptReplay* b) { return Newer(*a, *b); });
    std::vector<const KeptReplay*> by_score = by_date;
    std::stable_sort(by_score.begin(), by_score.end(),
                     [&](const KeptReplay* a, const KeptReplay* b) {
                         if (a->info.score != b->info.score) return a->info.score > b->info.score;
                         return Newer(*b, *a);  // an equal score: the earlier first
                     });
    std::set<const KeptReplay*> stay;
    for (int i = 0; i < best && i < static_cast<int>(by_score.size()); ++i)
        stay.insert(by_score[i]);
    for (int i = 0; i < latest && i < static_cast<int>(by_date.size()); ++i)
        stay.insert(by_date[i]);
    std::vector<std::string> drop;
    for (auto it = by_date.rbegin(); it != by_date.rend(); ++it) {
        if (!stay.contains(*it) && (*it)->file != keep) drop.push_back((*it)->file);
    }
    return drop;
}

long long NextKeptOrder(const std::vector<KeptReplay>& kept) {
    long long top = 0;
    for (const KeptReplay& k : kept) top = std::max(top, k.order);
    return top + 1;
}

std::string FileStamp(const std::tm& t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

std::string DateText(const std::tm& t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
    return buf;
}

std::string KeepReplay(FileOps& io, const fs::path& dir, const std::string& stamp,
                       const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::vector<KeptReplay> kept = ListKeptReplays(io, dir);
    // The order goes in a comment line, which every reader of replays passes over.
    KeptReplay made;
    made.order = NextKeptOrder(kept);
    std::string with_order = text;
    const std::string version = "karnea6-replay " + std::to_string(kReplayVersion) + "\n";
    const std::size_t at = with_order.find(version);
    with_order.insert(at == std::string::npos ? 0 : at + version.size(),
                      std::string(kOrderLine) + std::to_string(made.order) + "\n");
    made.file = WriteNewFile(
        io,
        [&](int attempt) -> std::string {
            if (attempt >= 999) return "";
            const std::string number = attempt == 0 ? "" : "-" + std::to_string(attempt + 1);
            return (dir / (stamp + number + ".rpy")).string();
        },
        with_order, error);
    if (made.file.empty()) return {};
    made.file = fs::path(made.file).filename().string();
    made.ours = true;
    ReadHead(with_order, made);
    kept.push_back(made);
    for (const std::string& old : PruneList(kept, kKeepBest, kKeepLatest, made.file)) {
        // Only the file listed: a name that is something else by now stays.
        const auto it = std::find_if(kept.begin(), kept.end(),
                                     [&](const KeptReplay& k) { return k.file == old; });
        io.RemoveIfSame((dir / old).string(), it->inode);
    }
    return made.file;
}

bool WriteReplay(FileOps& io, const fs::path& path, const std::string& text, std::string& error) {
    const bool ok = ReplaceFile(io, path.string(), text, error);
    // The fixed-name temporary file of earlier versions, left where a save failed.
    io.Remove(path.string() + ".tmp");
    return ok;
}

}  // namespace karnea
