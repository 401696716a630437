// DifferenceCache on its own: what a fetch gives back, what it refuses, the
// size limit by last use, and several writers and readers at once.
#include "core/engine/difference_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "platform/cache_files.h"
#include "platform/delta_files.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw {
namespace {

// Builds deterministic bytes from the seed, so equal seeds give equal bytes. About one byte in
// seven is random and the rest are 'k', which gives the diff real work on a predictable input.
std::string Bytes(unsigned seed, std::size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() % 7 == 0 ? random() : 'k');
  return bytes;
}

// Shares temporary files and helpers among the cache tests. cacheFolder_ is declared after dir_,
// so dir_ exists by the time the folder path is built from it.
class DifferenceCacheTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(platform::WriteWholeFile(dir_.File(name), bytes));
    return dir_.File(name);
  }
  // A real compiler output between two files, and its key.
  struct Pair {
    DifferenceKey key;
    std::string patch;  // the patch file
  };
  // The old file is the first half of the new file's bytes. Example: a size of 6000 gives a
  // 3000-byte old file. The key is taken from the two files, and the patch path is returned beside
  // it.
  Pair MakePair(unsigned seed, std::size_t size = 6000) {
    const std::string tag = std::to_string(seed);
    const std::string newBytes = Bytes(seed, size);
    const std::string oldFile = Write("old" + tag, newBytes.substr(0, size / 2));
    const std::string newFile = Write("new" + tag, newBytes);
    const std::string patch = dir_.File("patch" + tag);
    platform::DiffFiles(oldFile, newFile, patch);
    return {DifferenceKeyOf(oldFile, newFile), patch};
  }
  std::string EntryPath(const DifferenceKey& key) const {
    return cacheFolder_ + "/" + DifferenceCache::EntryName(key);
  }
  // A missing file reads as "<missing>", so comparisons fail instead of throwing.
  std::string Read(const std::string& path) const {
    return platform::ReadWholeFile(path).value_or("<missing>");
  }
  // Different last-use stamps for files touched one after the other.
  static void NextStamp() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

  test::TempDir dir_;
  const std::string cacheFolder_ = dir_.File("cache");
};

// A fetch before any store fails and leaves the output file as it was. After a store, a fetch
// writes the patch's exact bytes.
TEST_F(DifferenceCacheTest, AStoredDifferenceComesBackAsItWas) {
  const DifferenceCache cache(cacheFolder_);
  const Pair pair = MakePair(1);
  const std::string out = Write("out", "untouched");
  EXPECT_FALSE(cache.Fetch(pair.key, out));
  EXPECT_EQ(Read(out), "untouched");
  ASSERT_TRUE(cache.Store(pair.key, pair.patch));
  ASSERT_TRUE(cache.Fetch(pair.key, out));
  EXPECT_EQ(Read(out), Read(pair.patch));

  // Another format version, or the files the other way round, is another entry.
  DifferenceKey otherVersion = pair.key;
  ++otherVersion.formatVersion;
  DifferenceKey swapped = pair.key;
  std::swap(swapped.oldFile, swapped.newFile);
  // Each changed key has its own entry name, and fetching it must neither succeed nor touch the
  // output file.
  for (const DifferenceKey& key : {otherVersion, swapped}) {
    EXPECT_NE(DifferenceCache::EntryName(key), DifferenceCache::EntryName(pair.key));
    EXPECT_FALSE(cache.Fetch(key, Write("out", "untouched")));
    EXPECT_EQ(Read(out), "untouched");
  }
}

TEST_F(DifferenceCacheTest, OnlyAPatchBetweenTheKeysFilesIsStored) {
  const DifferenceCache cache(cacheFolder_);
  const Pair pair = MakePair(2);
  const Pair other = MakePair(3);
  DifferenceKey otherVersion = pair.key;
  ++otherVersion.formatVersion;
  struct Case {
    const char* name;
    DifferenceKey key;
    std::string file;
  };
  // Each case offers a file that does not match its key: a patch for other files, plain text, a
  // missing path, or a key with another format version. Store must refuse each one and create no
  // entry.
  const Case cases[] = {
      {"a patch between other files", pair.key, other.patch},
      {"not a patch", pair.key, Write("text", "no patch at all")},
      {"a missing file", pair.key, dir_.File("missing")},
      {"another format version", otherVersion, pair.patch},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(cache.Store(c.key, c.file)) << c.name;
    EXPECT_FALSE(platform::FileExists(EntryPath(c.key))) << c.name;
  }
}

TEST_F(DifferenceCacheTest, ADamagedEntryIsRemovedAndNeverGivenOut) {
  const DifferenceCache cache(cacheFolder_);
  const Pair pair = MakePair(4);
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // Each case changes one part of the stored entry at the fixed offset its name labels, or
  // truncates or extends it.
  const Case cases[] = {
      {"a data byte", [](std::string& b) { b[b.size() - 1] ^= 0x01; }},
      {"the magic", [](std::string& b) { b[0] = 'X'; }},
      {"the old file's hash", [](std::string& b) { b[9] ^= 0x80; }},
      {"the new file's hash", [](std::string& b) { b[41] ^= 0x80; }},
      {"the length", [](std::string& b) { b[72] ^= 0x01; }},
      {"the data's hash", [](std::string& b) { b[90] ^= 0x01; }},
      {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
      {"cut in the header", [](std::string& b) { b.resize(50); }},
      {"a byte too many", [](std::string& b) { b += '\0'; }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stores again for each case, because the failed fetch of the last case removed the entry.
    ASSERT_TRUE(cache.Store(pair.key, pair.patch));
    std::string bytes = Read(EntryPath(pair.key));
    c.damage(bytes);
    ASSERT_TRUE(platform::WriteWholeFile(EntryPath(pair.key), bytes));
    const std::string out = Write("out", "untouched");
    EXPECT_FALSE(cache.Fetch(pair.key, out));
    EXPECT_EQ(Read(out), "untouched");
    EXPECT_FALSE(platform::FileExists(EntryPath(pair.key)));
  }
}

// Four entries get increasing last-use stamps. Trim removes the oldest-used entries until the
// total size is within the limit, and returns how many it removed.
TEST_F(DifferenceCacheTest, TrimDropsTheLeastRecentlyUsedEntriesAndNothingElse) {
  const Pair pairs[] = {MakePair(5), MakePair(6), MakePair(7), MakePair(8)};
  const DifferenceCache unlimited(cacheFolder_);
  for (const Pair& pair : pairs) {
    ASSERT_TRUE(unlimited.Store(pair.key, pair.patch));
    NextStamp();
  }
  // Someone else's file in the folder is no entry: it stays whatever its size.
  ASSERT_TRUE(platform::WriteWholeFile(cacheFolder_ + "/notes.txt", Bytes(9, 100000)));
  // Takes the largest entry size, so a limit of twice that size has room for exactly two entries.
  std::uint64_t entrySize = 0;
  for (const auto& file : platform::ListStampedFiles(cacheFolder_)) {
    if (file.name != "notes.txt") entrySize = std::max(entrySize, file.size);
  }
  // The first entry used again is now the most recent one.
  ASSERT_TRUE(unlimited.Fetch(pairs[0].key, dir_.File("out")));
  NextStamp();

  // The cache built without a limit removes nothing.
  EXPECT_EQ(unlimited.Trim(), 0);
  const DifferenceCache limited(cacheFolder_, entrySize * 2);
  // After the fetch, pairs[0] and pairs[3] are the most recently used, so pairs[1] and pairs[2]
  // are removed. The foreign notes.txt is kept even though it is 100000 bytes.
  EXPECT_EQ(limited.Trim(), 2);
  EXPECT_TRUE(platform::FileExists(EntryPath(pairs[0].key)));
  EXPECT_FALSE(platform::FileExists(EntryPath(pairs[1].key)));
  EXPECT_FALSE(platform::FileExists(EntryPath(pairs[2].key)));
  EXPECT_TRUE(platform::FileExists(EntryPath(pairs[3].key)));
  EXPECT_TRUE(platform::FileExists(cacheFolder_ + "/notes.txt"));
  EXPECT_EQ(limited.Trim(), 0);
}

// Four threads run 25 rounds each and alternate between the two large patches. The even-numbered
// threads also store. Any fetch that succeeds must produce exactly the stored patch.
TEST_F(DifferenceCacheTest, WritersAndReadersAtOnceSeeWholeEntriesOnly) {
  const Pair pairs[] = {MakePair(10, 200000), MakePair(11, 150000)};
  const DifferenceCache cache(cacheFolder_);
  std::vector<std::string> wrong;
  std::mutex wrongMutex;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 25; ++round) {
        const Pair& pair = pairs[(t + round) % 2];
        const std::string out = dir_.File("out" + std::to_string(t));
        if (t % 2 == 0) cache.Store(pair.key, pair.patch);
        if (cache.Fetch(pair.key, out) && Read(out) != Read(pair.patch)) {
          std::lock_guard lock(wrongMutex);
          wrong.push_back("thread " + std::to_string(t) + " round " + std::to_string(round));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The message after << is evaluated only when the check fails, and then the vector is not empty,
  // so front() has an element.
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  for (const Pair& pair : pairs) {
    ASSERT_TRUE(cache.Fetch(pair.key, dir_.File("out")));
    EXPECT_EQ(Read(dir_.File("out")), Read(pair.patch));
  }
  // Nothing half-written is left beside the entries.
  EXPECT_EQ(platform::ListStampedFiles(cacheFolder_).size(), 2u);
}

}  // namespace
}  // namespace mw
