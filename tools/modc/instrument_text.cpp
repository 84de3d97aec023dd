// Instrument body lines: one key and its values per line.
#include "instrument_text.h"

#include <map>

#include "periods.h"

namespace modc {

namespace {

// Turns the words of one notation line into fields of an Instrument. An Args cursor starts just
// after the key and hands out the values one by one, so they are read in the order they stand, and
// a missing one throws CompileError with the line's number. apply_instrument_line picks the field
// by the key and at the end insists that no word is left over. parse_sound runs it over a whole
// text, starting from its own defaults.
constexpr double kBig = 1e6;

// Walks the values after a key, each checked as it is taken.
class Args {
 public:
  // Keeps a reference, so the Line must outlive the Args.
  explicit Args(const Line& line) : line_(line) {}
  bool more() const { return next_ < line_.words.size(); }
  // Moves the cursor on, so each call takes the next word; what only names the value in the error
  // message.
  const std::string& word(const char* what) {
    if (!more()) throw CompileError(line_.number, std::string("missing ") + what);
    return line_.words[next_++];
  }
  double real(const char* what, double lo = 0, double hi = kBig) { return to_real(word(what), line_.number, lo, hi, what); }
  int integer(const char* what, int lo, int hi) { return to_int(word(what), line_.number, lo, hi, what); }
  void done() const {
    if (more()) throw CompileError(line_.number, "unexpected '" + line_.words[next_] + "'");
  }
  int number() const { return line_.number; }

 private:
  const Line& line_;
  // Word 0 is the key, which the caller has already looked at.
  std::size_t next_ = 1;
};

Wave parse_wave(const std::string& word, int line) {
  static const std::map<std::string, Wave> waves = {
      {"sine", Wave::sine},   {"triangle", Wave::triangle}, {"saw", Wave::saw},         {"square", Wave::square},
      {"pulse", Wave::pulse}, {"noise", Wave::noise},       {"crackle", Wave::crackle},
  };
  auto it = waves.find(word);
  if (it == waves.end())
    throw CompileError(line, "unknown wave '" + word + "' (sine, triangle, saw, square, pulse, noise, crackle)");
  return it->second;
}

// After the wave, takes keys in any order until the line is used up; a repeated key overwrites its
// earlier value. "osc saw ratio 2 level 0.5" sets the wave and then two fields.
Oscillator parse_osc(Args& args) {
  Oscillator o;
  o.wave = parse_wave(args.word("wave"), args.number());
  while (args.more()) {
    const std::string key = args.word("osc key");
    if (key == "ratio") o.ratio = args.real("ratio", 0.001, 64);
    else if (key == "hz") o.hz = args.real("hz", 0.01, 100000);
    else if (key == "level") o.level = args.real("level", -16, 16);
    else if (key == "detune") o.detune = args.real("detune", -1200, 1200);
    else if (key == "width") o.width = args.real("width", 0.02, 0.98);
    else if (key == "pwm") {
      // pwm, sweep and fm each take two values in a fixed order, so neither can be given alone.
      o.pwm_depth = args.real("pwm depth", 0, 0.48);
      o.pwm_rate = args.real("pwm rate", 0.01, 100);
    } else if (key == "sweep") {
      o.sweep = args.real("sweep multiple", 0.01, 64);
      o.sweep_time = args.real("sweep time", 0.0001, 10);
    } else if (key == "fm") {
      o.fm_ratio = args.real("fm ratio", 0.001, 64);
      o.fm_index = args.real("fm index", 0, 64);
    } else if (key == "fmdecay") o.fm_time = args.real("fmdecay", 0.0001, 10);
    else if (key == "decay") o.decay = args.real("decay", 0.0001, 60);
    else if (key == "start") o.start = args.real("start", 0, 60);
    else if (key == "density") o.density = args.real("density", 0.1, 100000);
    else if (key == "seed") o.seed = static_cast<uint32_t>(args.integer("seed", 0, 1000000));
    else throw CompileError(args.number(), "unknown osc key '" + key + "'");
  }
  return o;
}

Filter parse_filter(Args& args) {
  Filter f;
  const std::string type = args.word("filter type");
  if (type == "lowpass") f.type = FilterType::lowpass;
  else if (type == "highpass") f.type = FilterType::highpass;
  else if (type == "bandpass") f.type = FilterType::bandpass;
  else throw CompileError(args.number(), "unknown filter '" + type + "' (lowpass, highpass, bandpass)");
  // Both ends start equal, so without "to" the cutoff stays constant whatever the glide time; "to"
  // then moves only the far end.
  f.from = f.to = args.real("cutoff", 1, 100000);
  while (args.more()) {
    const std::string key = args.word("filter key");
    if (key == "to") {
      f.to = args.real("cutoff", 1, 100000);
      f.time = args.real("glide time", 0.0001, 60);
    } else if (key == "q") f.q = args.real("q", 0.1, 40);
    else throw CompileError(args.number(), "unknown filter key '" + key + "'");
  }
  return f;
}

}  // namespace

// The line must have at least one word. Each osc line adds another oscillator, while the other
// keys overwrite what an earlier line set.
void apply_instrument_line(Instrument& in, const Line& line) {
  Args args(line);
  const std::string& key = line.words[0];
  if (key == "osc") {
    in.oscillators.push_back(parse_osc(args));
  } else if (key == "filter") {
    in.filter = parse_filter(args);
  } else if (key == "base") {
    const std::string& word = args.word("base note");
    auto note = parse_note(word);
    if (!note) throw CompileError(line.number, "'" + word + "' is not a note C-1..B-3");
    in.base = *note;
  } else if (key == "rate") in.rate = args.real("rate", 1000, 65000);
  else if (key == "cycle") in.cycle = args.integer("cycle", 2, 4096);
  else if (key == "volume") in.volume = args.integer("volume", 0, 64);
  else if (key == "attack") in.attack = args.real("attack", 0, 60);
  else if (key == "decay") in.decay = args.real("decay", 0, 60);
  else if (key == "sustain") in.sustain = args.real("sustain", 0, 1);
  else if (key == "length") in.length = args.real("length", 0.001, 60);
  else if (key == "loop") in.loop = args.integer("loop", 1, 65535);
  else if (key == "drive") in.drive = args.real("drive", 0, 100);
  else if (key == "gain") in.gain = args.real("gain", 0.01, 1);
  else throw CompileError(line.number, "unknown instrument key '" + key + "'");
  // Keys with one value leave surplus words to this check: "rate 8000 9000" throws on 9000.
  args.done();
}

Instrument parse_sound(const std::string& text) {
  Instrument in;
  in.name = "sound";
  in.rate = 8000;
  in.line = 1;
  for (const Line& line : split_lines(text)) {
    const std::string& key = line.words[0];
    // A sound is written as bare sample data, with no place for a loop point or a volume.
    if (key == "loop" || key == "volume")
      throw CompileError(line.number, "a sound plays once at full level: it has no " + key);
    apply_instrument_line(in, line);
  }
  return in;
}

}  // namespace modc
