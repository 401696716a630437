// The file sinks read back what they wrote (the decoder's repeats from far
// back) without disturbing where the next write goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/common/error.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace mw::platform {
namespace {

// Pairs a trace name with a factory. The factory fills in finish through the reference, so the
// loop can finish any kind of sink without knowing its concrete type.
struct SinkKind {
  const char* name;
  // Makes the sink for `path`; `finish` completes the file under that name.
  std::function<std::unique_ptr<delta::RereadableSink>(const std::string& path,
                                                       std::function<void()>& finish)>
      make;
};

TEST(FileSinkReadBackTest, ReadsWhatWasWrittenAndWritesGoOnAtTheEnd) {
  const SinkKind kinds[] = {
      {"atomic file",
       [](const std::string& path, std::function<void()>& finish) {
         auto sink = AtomicFileSink::Create(path);
         // The lambda holds a raw pointer, so finish has to run while the sink still exists; the
         // loop calls it before reset.
         finish = [raw = sink.get()] { raw->Commit(); };
         return std::unique_ptr<delta::RereadableSink>(std::move(sink));
       }},
      {"updatable file",
       [](const std::string& path, std::function<void()>& finish) {
         auto sink = UpdatableFile::CreateNew(path);
         finish = [raw = sink.get()] { raw->Close(); };
         return std::unique_ptr<delta::RereadableSink>(std::move(sink));
       }},
  };
  for (const SinkKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    test::TempDir folder;
    const std::string path = folder.File("out.bin");
    std::function<void()> finish;
    auto sink = kind.make(path, finish);
    // After the 12 bytes "first part, ", reading 5 bytes at offset 6 gives "part,". After "second
    // part" is written there are 23 bytes, so reading 6 at offset 10 spans the join and gives ",
    // seco". Reading 6 at offset 20 would end at 26, past 23, so it throws.
    sink->Write("first part, ", 12);
    char piece[6] = {};
    sink->ReadBack(6, piece, 5);
    EXPECT_EQ(std::string(piece, 5), "part,");
    sink->Write("second part", 11);
    sink->ReadBack(10, piece, 6);
    EXPECT_EQ(std::string(piece, 6), ", seco");
    EXPECT_THROW(sink->ReadBack(20, piece, 6), CError) << "past what was written";
    finish();
    sink.reset();
    // Both writes appear in order, which proves the reads in between did not move the write
    // position.
    EXPECT_EQ(ReadWholeFile(path).value_or("<none>"), "first part, second part");
  }
}

}  // namespace
}  // namespace mw::platform
