/*
 * Keeps the list in memory and copies it to and from numbered settings keys; Add changes only the
 * memory, so Save must follow for the change to last.
 */
#include "app/RecentFileList.h"

#include <QSettings>
#include <algorithm>

namespace zep {

namespace {
constexpr const char* kGroup = "Recent File List";

QString EntryKey(size_t k) {
    return QStringLiteral("File%1").arg(k + 1);
}
} // namespace

void RecentFileList::Load() {
    QSettings settings;
    settings.beginGroup(kGroup);
    entries_.clear();
    for (size_t k = 0; k < kEntries; ++k) {
        QString path = settings.value(EntryKey(k)).toString();
        if (!path.isEmpty())
            entries_.push_back(path.toStdString());
    }
}

void RecentFileList::Save() const {
    QSettings settings;
    settings.beginGroup(kGroup);
    // Visits every slot, so keys left from a longer list are removed.
    for (size_t k = 0; k < kEntries; ++k) {
        if (k < entries_.size())
            settings.setValue(EntryKey(k), QString::fromStdString(entries_[k]));
        else
            settings.remove(EntryKey(k));
    }
}

void RecentFileList::Add(const std::string& path) {
    // Erased first, so a known path moves to the front.
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kEntries)
        entries_.resize(kEntries);
}

} // namespace zep
