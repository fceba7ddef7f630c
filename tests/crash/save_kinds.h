// The four kinds of file the suite saves, each with a content that tells
// its generation, shared by the save driver and the test that kills it.
#pragma once

#include <string>
#include <string_view>

#include "platform/disk/disk.h"

enum class SaveKind { kDataFile, kMessageFile, kHeaderFile, kConfig };

struct SaveKindInfo {
  SaveKind kind;
  const char* name;     // as the driver is told it
  const char* dosPath;  // where the file is saved
};

inline constexpr SaveKindInfo kSaveKinds[] = {
    {SaveKind::kDataFile, "data", "B:\\MAIL\\LIST1"},
    {SaveKind::kMessageFile, "message", "B:\\MAIL\\CARDS.MSG"},
    {SaveKind::kHeaderFile, "header", "B:\\MAIL\\HOME.RPL"},
    {SaveKind::kConfig, "config", "CONFIG.DRV"},
};

const SaveKindInfo* FindSaveKind(std::string_view name);

// The whole file that save number `generation` leaves.
std::string SavedBytes(SaveKind kind, long generation);

// Saves generation `generation` through the code the programs save with.
void SaveGeneration(Disk& disk, SaveKind kind, long generation);
