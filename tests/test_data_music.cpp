// The generated tunes and sounds, and the module compiler that makes them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ptplay.h"

namespace fs = std::filesystem;

namespace {

// The two roots are set at build time: kSource leads to the notation texts, kData to the files
// generated from them. Some tests inspect the generated files directly, others run the compiler on
// notation and look at what it writes. kModc is built from kData, so it has to stay defined after
// it.
const std::string kData = ZORNA_DATA;
const std::string kSource = ZORNA_SOURCE_DIR;
const std::string kModc = kData + "/../tools/modc";  // built beside the data directory

// Names carry no extension, because the tests add ".mod" or ".txt" as needed. The form matters:
// the text between the three-character prefix and "_by_" is compared with the title stored in the
// module.
const char* const kTunes[] = {"01-glasswork_by_tormund", "02-riverlight_by_ostik", "03-trialrun_by_lumo",
                              "04-joyengine_by_marvolt", "05-starwalker_by_ostik"};

// A file that cannot be opened yields an empty vector, not an error, so callers check the size
// before they index.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The status stays -1 when the command could not be started or did not exit normally, which keeps
// it apart from the exit codes 0 and 1 the tests expect.
struct ModcRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

// The command goes through the shell, so the paths are quoted and 2>&1 folds error messages into
// the one pipe that is read. The pipe is drained to its end before pclose, as closing it early
// could cut the compiler off while it still writes.
ModcRun run_modc(const std::string& kind, const std::string& source, const std::string& target) {
  ModcRun run;
  std::string command = "'" + kModc + "' " + kind + " '" + source + "' '" + target + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A scratch directory for compiler runs, removed afterwards.
class ModcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time in separate directories.
    dir_ = fs::temp_directory_path() / ("zorna-modc-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write_source(const std::string& text) {
    std::string path = (dir_ / "tune.txt").string();
    // The temporary stream is closed at the end of this statement, so the text is completely on
    // disk before the compiler starts. A second call replaces the first text, since the path is
    // the same.
    std::ofstream(path) << text;
    return path;
  }
  // Compiles the song text; the module's bytes, empty on failure.
  std::vector<uint8_t> compile(const std::string& text) {
    std::string target = (dir_ / "tune.mod").string();
    ModcRun run = run_modc("song", write_source(text), target);
    // This cannot be an ASSERT, which needs a function returning void. After a failure the test
    // therefore goes on, and must check the size of the bytes it gets.
    EXPECT_EQ(run.status, 0) << run.output;
    return read_bytes(target);
  }

  fs::path dir_;
};

// Module words are big-endian: bytes 0x01 0xAC give 428. The caller makes sure that at + 1 is
// inside the vector.
int word_at(const std::vector<uint8_t>& bytes, std::size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

TEST(GeneratedTunes, AreFourChannelProTrackerModulesOfOneToFourMinutes) {
  for (const char* tune : kTunes) {
    SCOPED_TRACE(tune);
    std::vector<uint8_t> bytes = read_bytes(kData + "/music/" + tune + ".mod");
    // The fixed header ends at byte 1084; the reads below rely on at least that much being there.
    ASSERT_GT(bytes.size(), 1084u);
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
    EXPECT_EQ(bytes[951], 127);  // restart byte

    // Header, the played patterns and the sample data account for every byte.
    int patterns = 0;
    // Patterns are numbered from 0, so the count is the highest number in the order list plus one:
    // an order of 0, 1, 2 gives 3. Only the bytes[950] entries in use are read.
    for (int k = 0; k < bytes[950]; ++k) patterns = std::max(patterns, bytes[952 + k] + 1);
    // A pattern takes 64 rows x 4 channels x 4 bytes = 1024 bytes.
    std::size_t expected = 1084 + 1024 * patterns;
    for (int s = 0; s < 31; ++s) {
      // The 31 sample headers of 30 bytes each follow the 20-byte title. Lengths and loop points
      // in them count two-byte words, hence the doubling when they are added to the file size.
      std::size_t header = 20 + 30 * s;
      int length = word_at(bytes, header + 22), loop_start = word_at(bytes, header + 26);
      int loop_length = word_at(bytes, header + 28);
      EXPECT_LE(bytes[header + 25], 64) << "volume of sample " << s + 1;
      // A loop length of 0 or 1 word marks a sample without a loop.
      if (loop_length > 1) {
        EXPECT_LE(loop_start + loop_length, length) << "loop of sample " << s + 1;
      }
      expected += 2 * length;
    }
    EXPECT_EQ(bytes.size(), expected);

    zorna::platform::ModuleInfo info = zorna::platform::inspect_module(bytes.data(), bytes.size());
    ASSERT_TRUE(info.ok) << info.log;
    EXPECT_EQ(info.format, "mod");
    EXPECT_NE(info.format_name.find("ProTracker"), std::string::npos) << info.format_name;
    EXPECT_EQ(info.channels, 4);
    EXPECT_GE(info.duration_seconds, 60.0);
    EXPECT_LE(info.duration_seconds, 240.0);
    EXPECT_EQ(info.warnings, 0) << info.log;
    std::string name = tune;
    // For "01-glasswork_by_tormund" the marker is found at 12, so 12 - 3 = 9 characters from index
    // 3 give "glasswork".
    EXPECT_EQ(info.title, name.substr(3, name.find("_by_") - 3));
  }
}

TEST(InspectModule, RejectsWhatIsNoModule) {
  const uint8_t junk[64] = {1, 2, 3};
  zorna::platform::ModuleInfo info = zorna::platform::inspect_module(junk, sizeof junk);
  EXPECT_FALSE(info.ok);
  EXPECT_EQ(info.channels, 0);
  EXPECT_GE(info.warnings, 1);
  EXPECT_FALSE(info.log.empty());
}

TEST(GeneratedSounds, AreShortSigned8BitSamplesStartingAndEndingInSilence) {
  struct Case {
    const char* file;
    std::size_t min_bytes, max_bytes;  // 8000 bytes a second
  };
  // At 8000 bytes a second the click lasts 10 to 100 ms and the page flip 300 to 500 ms.
  for (const Case& c : {Case{"click.raw", 80, 800}, Case{"flip_page.raw", 2400, 4000}}) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> bytes = read_bytes(kData + "/sounds/" + c.file);
    ASSERT_GE(bytes.size(), c.min_bytes);
    ASSERT_LE(bytes.size(), c.max_bytes);
    std::vector<int> x(bytes.begin(), bytes.end());
    // The bytes were widened as unsigned values; the cast restores the sign, so 0xFF becomes -1
    // and not 255.
    for (int& v : x) v = static_cast<int8_t>(v);
    int peak = 0;
    long sum = 0;
    for (int v : x) {
      peak = std::max(peak, std::abs(v));
      sum += v;
    }
    EXPECT_GT(peak, 48);                                            // audible
    EXPECT_LT(std::abs(sum) / static_cast<long>(x.size()), 8);  // centred on 0 as signed data is
    // Playback starts from silence and the last millisecond is silent.
    EXPECT_LE(std::abs(x[0]), 2);
    // Eight samples are one millisecond. The minimum size asserted above keeps the subtraction
    // from wrapping below zero.
    for (std::size_t k = x.size() - 8; k < x.size(); ++k) EXPECT_LE(std::abs(x[k]), 4) << "sample " << k;
  }
}

TEST_F(ModcTest, GenerationIsDeterministic) {
  std::vector<std::pair<std::string, std::string>> outputs;  // kind, name
  for (const char* tune : kTunes) outputs.push_back({"song", tune});
  outputs.push_back({"sound", "click"});
  outputs.push_back({"sound", "flip_page"});
  for (const auto& [kind, name] : outputs) {
    SCOPED_TRACE(name);
    const bool song = kind == "song";
    std::string source = kSource + (song ? "/content/music/" : "/content/sounds/") + name + ".txt";
    std::string built = kData + (song ? "/music/" : "/sounds/") + name + (song ? ".mod" : ".raw");
    std::string first = (dir_ / "first").string(), second = (dir_ / "second").string();
    ASSERT_EQ(run_modc(kind, source, first).status, 0);
    ASSERT_EQ(run_modc(kind, source, second).status, 0);
    // Comparing two fresh runs shows output that varies by itself; comparing with the built file
    // shows one that no longer matches its source.
    EXPECT_EQ(read_bytes(first), read_bytes(second));
    EXPECT_EQ(read_bytes(first), read_bytes(built));
  }
}

// A title and one instrument: five lines, so a test's own lines start at 6.
const std::string kHead =
    "title \"t\"\n"
    "instrument beep\n"
    "  osc square\n"
    "  decay 0.1\n"
    "end\n";

TEST_F(ModcTest, RejectsBadNotationNamingFileAndLine) {
  struct Case {
    std::string body;  // after kHead, for songs
    // Lines count from the start of the whole source, so songs include the five lines of kHead
    // while sounds start at 1.
    int line;
    std::string message;
    std::string kind = "song";
  };
  // One complete channel line of 64 rows, so that the fault under test is the only one in the
  // pattern. The song below does the same for cases about an instrument.
  const std::string full = "1 beep: C-2*64\n";
  const std::string song = "pattern a\n  " + full + "end\norder a\n";
  const Case cases[] = {
      {"tune 3\n", 6, "unknown statement 'tune'"},
      {"pattern a\n  1 beep: C-4*64\nend\norder a\n", 7, "'C-4' is not a note"},
      {"pattern a\n  1 beep: C-2*63\nend\norder a\n", 7, "channel 1 of pattern 'a' has 63 rows, not 64"},
      {"pattern a\n  1: C-2*64\nend\norder a\n", 7, "note C-2 has no instrument"},
      {"pattern a\n  2: bop*64\nend\norder a\n", 7, "unknown instrument 'bop'"},
      {"pattern a\n  1 beep: C-2/G01*64\nend\norder a\n", 7, "not three hex digits"},
      {"pattern a\n  1 beep: C-2/D70*64\nend\norder a\n", 7, "row past 63"},
      {"pattern a\n  " + full + "order a\n", 8, "is its 'end' missing?"},
      {"pattern a\n  " + full, 6, "'pattern a' has no 'end'"},
      {"pattern a\n  " + full + "end\norder b\n", 9, "unknown pattern 'b'"},
      {"pattern a\n  " + full + "end\npattern b\n  " + full + "end\norder a\n", 9, "pattern 'b' is never played"},
      {"phrase p\n  C-2*40\nend\npattern a\n  1 beep: @p @p\nend\norder a\n", 7,
       "runs past row 64 (in channel 1 of pattern 'a', line 10)"},
      {"phrase p\n  A-3*64\nend\npattern a\n  1 beep: @p+3\nend\norder a\n", 7, "transposed by 3 leaves C-1..B-3"},
      {"phrase p\n  @p\nend\npattern a\n  1 beep: @p\nend\norder a\n", 7, "nests too deep"},
      {"instrument hum\n  osc sine\n  loop 16\nend\n" + song, 6, "a loop needs a sustain above 0"},
      {"instrument hum\n  osc sine shape 2\nend\n", 7, "unknown osc key 'shape'"},
      {"instrument hum\n  osc sine\n  decay 20\nend\n" + song, 6, "more than 131070"},
      {"rate 8000\nosc sine\nloop 4\n", 3, "has no loop", "sound"},
      {"osc hum\n", 1, "unknown wave 'hum'", "sound"},
      {"osc sine\n", 1, "needs a decay or a length", "sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string source = write_source(c.kind == "song" ? kHead + c.body : c.body);
    std::string target = (dir_ / "bad.out").string();
    ModcRun run = run_modc(c.kind, source, target);
    EXPECT_EQ(run.status, 1);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(run.output.rfind(source + ":" + std::to_string(c.line) + ": ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // A rejected source must leave no output. The cases share this path, so a file left by one
    // would also fail those after it.
    EXPECT_FALSE(fs::exists(target));
  }
  ModcRun long_title = run_modc("song", write_source("title \"twenty-one characters\"\n"), (dir_ / "x").string());
  EXPECT_NE(long_title.output.find(":1: title \"twenty-one characters\" is longer than 20"), std::string::npos)
      << long_title.output;
}

// The four bytes of a pattern cell in the module.
struct CellBytes {
  int instrument, period, effect, param;
  bool operator==(const CellBytes&) const = default;
};
// Lets a failed comparison print the cell's values.
std::ostream& operator<<(std::ostream& out, const CellBytes& c) {
  return out << "{" << c.instrument << ", " << c.period << ", " << c.effect << ", " << c.param << "}";
}
CellBytes cell_at(const std::vector<uint8_t>& mod, int pattern, int row, int channel) {
  const uint8_t* b = &mod[1084 + 1024 * pattern + 16 * row + 4 * channel];
  // The instrument number is split between the high halves of bytes 0 and 2, and the period takes
  // the low half of byte 0 plus byte 1. Bytes 01 AC 1A 04 read as instrument 1, period 428, effect
  // 0xA, parameter 0x04.
  return {(b[0] & 0xF0) | b[2] >> 4, (b[0] & 0x0F) << 8 | b[1], b[2] & 0x0F, b[3]};
}

TEST_F(ModcTest, CellsExpandIntoRows) {
  // "*n" stretches a cell over n rows with the note on the first only. The line fills 3 + 2 + 2 x
  // 4 + 1 + 2 + 1 + 47 = 64 rows; the phrase is 4 rows long because its E-2 is held for two.
  std::vector<uint8_t> mod = compile(kHead +
                                     "phrase up\n  C-2 . E-2*2\nend\n"
                                     "pattern a\n"
                                     "  1 beep: C-2/A04*3 D-2/C20*2 @up+5*2 ^ beep/037*2 /430 .*47\n"
                                     "end\n"
                                     "order a\n");
  ASSERT_GT(mod.size(), 1084u + 1024u);
  const CellBytes expected[] = {
      {1, 428, 0xA, 0x04}, {0, 0, 0xA, 0x04}, {0, 0, 0xA, 0x04},  // a held slide repeats
      {1, 381, 0xC, 0x20}, {0, 0, 0, 0},                          // a held volume does not
      {1, 320, 0, 0},      {0, 0, 0, 0},      {1, 254, 0, 0},      {0, 0, 0, 0},  // the phrase a fourth up
      {1, 320, 0, 0},      {0, 0, 0, 0},      {1, 254, 0, 0},      {0, 0, 0, 0},  // and again
      {0, 0, 0xC, 0},                                              // ^ cuts
      {1, 428, 0x0, 0x37}, {0, 0, 0x0, 0x37},                      // the instrument's base note
      {0, 0, 0x4, 0x30},   {0, 0, 0, 0},
  };
  // The table covers rows 0 to 17, ending with the first of the 47 empty ones.
  for (int row = 0; row < static_cast<int>(std::size(expected)); ++row)
    EXPECT_EQ(cell_at(mod, 0, row, 0), expected[row]) << "row " << row;
}

TEST_F(ModcTest, ArrangesSpeedTempoAndTheRepeat) {
  // "a" plays first and last; the jump back to "b" goes into a copy of it.
  std::vector<uint8_t> mod = compile(kHead +
                                     "speed 3\ntempo 80\n"
                                     "pattern a\n  1 beep: C-2*64\nend\n"
                                     "pattern b\n  2 beep: D-2*64\nend\n"
                                     "order a |: b a\n");
  // Three patterns are stored although the song names two, the third being the copy. Both plays of
  // "a" would otherwise share the same cells, and the jump could not belong to the last play
  // alone.
  ASSERT_EQ(mod.size(), 1084u + 3 * 1024u + 2 * word_at(mod, 20 + 22));
  EXPECT_EQ(mod[950], 3);
  EXPECT_EQ(std::vector<int>(mod.begin() + 952, mod.begin() + 955), (std::vector<int>{0, 1, 2}));
  // Speed and tempo take the first free effect slots of the first row.
  EXPECT_EQ(cell_at(mod, 0, 0, 0), (CellBytes{1, 428, 0xF, 3}));
  // Channel 1 already carries the speed, so the tempo moves to channel 2. Both use effect F:
  // ProTracker takes parameters below 32 as speed and larger ones as tempo.
  EXPECT_EQ(cell_at(mod, 0, 0, 1), (CellBytes{0, 0, 0xF, 80}));
  EXPECT_EQ(cell_at(mod, 0, 63, 0), (CellBytes{0, 0, 0, 0}));    // the first "a" has no jump
  // The parameter of effect B is a position in the order list, counted from 0, and "b" stands at
  // 1.
  EXPECT_EQ(cell_at(mod, 2, 63, 0), (CellBytes{0, 0, 0xB, 1}));  // its copy jumps to "b"
  // The copy's first row has the note but no speed command, which only the opening pattern
  // carries.
  EXPECT_EQ(cell_at(mod, 2, 0, 0), (CellBytes{1, 428, 0, 0}));
}

}  // namespace
