// Renders an instrument sample by sample: a sum of oscillators, one
// state-variable filter, soft saturation, an attack/decay/sustain envelope,
// peak normalisation to 8 bits. A sustaining instrument ends in a loop whose
// every periodic part has a whole number of cycles in it, so the loop joins
// without a seam.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "periods.h"
#include "text.h"

namespace modc {

namespace {

// Turns an Instrument into 8-bit samples. Renderer::run validates it, works out the lengths, sets
// up one Voice per oscillator, mixes and shapes each sample, smooths the end and scales the
// result. The lengths must come before the voices, because frequencies are rounded to fit the
// loop. Samples must be made in order from the first, because the voices' phases and the filter's
// state carry over from one to the next.
constexpr double kPi = 3.14159265358979323846;
constexpr int kTableSize = 2048;
constexpr int kMaxSampleBytes = 65535 * 2;  // a sample length is a 16-bit word count
constexpr double kPeak = 126.0;

// Falls from 1 to exactly 0 at six time constants, so that anything it
// shapes has settled for good before a loop starts.
double settling(double t, double time_constant) {
  // A zero time constant counts as settled already, which also avoids a division by zero.
  if (time_constant <= 0) return 0;
  const double floor = std::exp(-6.0);
  // Shifting and rescaling the exponential gives 1 at t = 0 and 0 at six time constants; max holds
  // it there afterwards.
  return std::max(0.0, (std::exp(-t / time_constant) - floor) / (1.0 - floor));
}

// Stateless noise: a well-mixed hash of (seed, index) mapped to [-1, 1).
double hash_noise(uint32_t seed, uint64_t index) {
  uint64_t x = index * 0x9E3779B97F4A7C15ull + seed * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 53 bits fit a double exactly; divided by 2^52 they span 0 to just under 2.
  return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// One period of a band-limited wave with harmonics 1..harmonics.
std::vector<double> make_table(Wave wave, int harmonics) {
  std::vector<double> table(kTableSize + 1, 0.0);
  for (int k = 1; k <= harmonics; ++k) {
    double amplitude = 0;
    if (wave == Wave::saw || wave == Wave::pulse) amplitude = -2.0 / (kPi * k);  // ramp from -1 to 1
    if (wave == Wave::square && k % 2 == 1) amplitude = 4.0 / (kPi * k);
    if (wave == Wave::triangle && k % 2 == 1) amplitude = (k % 4 == 1 ? 8.0 : -8.0) / (kPi * kPi * k * k);
    if (amplitude == 0) continue;
    for (int i = 0; i < kTableSize; ++i) table[i] += amplitude * std::sin(2 * kPi * k * i / kTableSize);
  }
  // The extra entry lets lookup() interpolate past the last point without wrapping.
  table[kTableSize] = table[0];
  return table;
}

double lookup(const std::vector<double>& table, double phase) {
  // Wraps negative phases as well, -0.25 becoming 0.75; pulse and FM phases can go below 0.
  phase -= std::floor(phase);
  double x = phase * kTableSize;
  // A tiny negative phase can round to exactly 1.0, making x 2048; the limit then gives i = 2047
  // and f = 1, which reads the last entry.
  int i = std::min(static_cast<int>(x), kTableSize - 1);
  double f = x - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

// The topology-preserving state-variable filter (trapezoidal integration).
struct SvFilter {
  double ic1 = 0, ic2 = 0;
  double step(double in, double cutoff, double q, FilterType type, double rate) {
    // tan grows without bound towards half the sample rate, so the cutoff is capped below it: at
    // 8000 Hz, 3600 is the highest used.
    double g = std::tan(kPi * std::min(cutoff, 0.45 * rate) / rate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = in - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    if (type == FilterType::lowpass) return v2;
    if (type == FilterType::bandpass) return v1;
    // The highpass is what remains of the input after the band and low parts are taken out.
    return in - k * v1 - v2;
  }
};

// Holds pointers to an oscillator of the instrument and a table of the renderer, so both must
// outlive it. Frequencies are in cycles per sample and phases in cycles.
struct Voice {
  const Oscillator* osc;
  double frequency;  // cycles per sample after sweep has settled
  double fm_frequency;
  double pwm_frequency;
  const std::vector<double>* table = nullptr;
  double phase = 0, fm_phase = 0, pwm_phase = 0;
  int64_t hold = 1;  // noise: samples per random value
};

// Rounds a frequency to a whole number of cycles per loop of length samples.
double fit_to_loop(double frequency, int length) {
  if (length <= 0) return frequency;
  // With 1000 samples, 0.0126 makes 12.6 cycles and becomes 13 / 1000 = 0.013. At least one cycle
  // is kept, or a slow modulation would round to a standstill.
  return std::max(1.0, std::round(frequency * length)) / length;
}

// Serves a single run(), since voices and their phases are not reset, and keeps a reference to the
// instrument.
class Renderer {
 public:
  explicit Renderer(const Instrument& in) : in_(in), rate_(sample_rate(in)) {}

  Sample run() {
    check();
    const bool looped = in_.loop > 0;
    loop_length_ = looped ? in_.loop * in_.cycle : 0;
    // The module stores loop points in words of two samples, so an odd length could not be
    // expressed; the start is rounded up to even for the same reason.
    if (loop_length_ % 2) fail("loop length (loop × cycle) must be even");
    int total = 0;
    if (looped) {
      // For example 0.1001 s at 8000 Hz is 800.8 samples, rounded up to 801 and then to 802.
      loop_start_ = static_cast<int>(std::ceil(settle_time() * rate_));
      loop_start_ += loop_start_ % 2;
      total = loop_start_ + loop_length_;
    } else {
      total = static_cast<int>(std::lround(one_shot_time() * rate_));
    }
    if (total < 16) fail("the sample is too short");
    // Tested before the signal is allocated, as long times or loops can ask for far more than
    // fits.
    if (total > kMaxSampleBytes)
      fail("the sample is " + std::to_string(total) + " bytes, more than " + std::to_string(kMaxSampleBytes));
    setup_voices();

    std::vector<double> signal(total);
    SvFilter filter;
    for (int i = 0; i < total; ++i) {
      double t = i / rate_;
      double x = 0;
      for (Voice& v : voices_) x += next(v, i, t);
      if (in_.filter.type != FilterType::none) x = filter.step(x, cutoff(t), in_.filter.q, in_.filter.type, rate_);
      // Dividing by tanh(drive) keeps an input of 1 at 1: with drive 2, 0.5 becomes about 0.79. A
      // drive of 0 would give 0 / 0 and skips the step.
      if (in_.drive > 0) x = std::tanh(in_.drive * x) / std::tanh(in_.drive);
      signal[i] = x * envelope(t);
    }
    if (looped) crossfade_loop(signal);
    else fade_tail(signal);
    return quantize(signal);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw CompileError(in_.line, "instrument '" + in_.name + "': " + message);
  }

  // Later steps rely on these rules: a loop needs a level to hold, a one-shot needs a finite
  // length, and an oscillator still fading inside a loop would jump in level at each repeat.
  void check() const {
    if (in_.oscillators.empty()) fail("has no osc");
    if (in_.loop > 0 && in_.sustain <= 0) fail("a loop needs a sustain above 0");
    if (in_.loop == 0 && in_.length == 0 && in_.sustain > 0)
      fail("a sustaining sound needs a loop or a length");
    if (in_.loop == 0 && in_.length == 0 && in_.decay <= 0) fail("a one-shot sound needs a decay or a length");
    for (const Oscillator& o : in_.oscillators)
      if (in_.loop > 0 && o.decay > 0) fail("an osc with its own decay cannot sustain in a loop");
  }

  // Until the envelope, the filter glide, the sweeps and the FM fades are
  // done; the loop starts after it.
  double settle_time() const {
    double t = in_.attack + in_.decay;
    if (in_.filter.type != FilterType::none) t = std::max(t, in_.filter.time) + 0.01;
    for (const Oscillator& o : in_.oscillators) {
      t = std::max(t, o.start);
      // The factor 6 matches settling(), which reaches 0 at six time constants; change both
      // together.
      if (o.sweep != 1) t = std::max(t, o.start + 6 * o.sweep_time);
      if (o.fm_time > 0) t = std::max(t, o.start + 6 * o.fm_time);
    }
    // Keeps the loop start beyond the 4 ms that crossfade_loop reads before it.
    return std::max(t, 0.005);
  }

  double one_shot_time() const { return in_.length > 0 ? in_.length : in_.attack + in_.decay; }

  void setup_voices() {
    const double fundamental = 1.0 / in_.cycle;
    for (const Oscillator& o : in_.oscillators) {
      Voice v;
      v.osc = &o;
      // A given hz overrides ratio, which counts from one cycle per in_.cycle samples: ratio 2
      // with cycle 64 is 0.03125. Detune is in cents, so 1200 doubles the frequency.
      double f = (o.hz > 0 ? o.hz / rate_ : fundamental * o.ratio) * std::pow(2.0, o.detune / 1200.0);
      if (o.wave == Wave::noise) {
        // Noise at 1000 Hz and a rate of 8000 holds each value for 8 samples.
        v.hold = o.hz > 0 ? std::max<int64_t>(1, std::llround(rate_ / o.hz)) : 1;
      } else if (o.wave != Wave::crackle && f * std::max(o.sweep, 1.0) >= 0.5) {
        fail("an osc is above half the sample rate");
      }
      v.frequency = fit_to_loop(f, loop_length_);
      // Only a steady FM has to fit the loop; a fading one is over before the loop starts.
      v.fm_frequency = o.fm_index > 0 && o.fm_time == 0 ? fit_to_loop(f * o.fm_ratio, loop_length_) : f * o.fm_ratio;
      v.pwm_frequency = o.pwm_depth > 0 ? fit_to_loop(o.pwm_rate / rate_, loop_length_) : 0;
      if (o.wave == Wave::saw || o.wave == Wave::pulse || o.wave == Wave::square || o.wave == Wave::triangle) {
        // The highest frequency of the sweep sets the limit, so no harmonic passes half the rate:
        // 0.03125 without a sweep allows 14 harmonics, the top one at 0.4375.
        int harmonics = std::max(1, static_cast<int>(0.45 / (f * std::max(o.sweep, 1.0))));
        Wave shape = o.wave == Wave::pulse ? Wave::saw : o.wave;
        auto key = std::make_pair(static_cast<int>(shape), harmonics);
        auto it = tables_.find(key);
        if (it == tables_.end()) it = tables_.emplace(key, make_table(shape, harmonics)).first;
        // Map entries stay in place when others are added, so the pointer stays valid.
        v.table = &it->second;
      }
      voices_.push_back(v);
    }
  }

  double next(Voice& v, int i, double t) {
    const Oscillator& o = *v.osc;
    // The phases do not move before the start, so the oscillator begins at phase 0.
    if (t < o.start) return 0;
    t -= o.start;
    i -= static_cast<int>(std::lround(o.start * rate_));
    // Periodic parts repeat every loop; noise and crackle too.
    int64_t n = i;
    if (loop_length_ > 0) n = i % loop_length_;
    double y = 0;
    if (o.wave == Wave::noise) {
      y = hash_noise(o.seed, static_cast<uint64_t>(n / v.hold));
    } else if (o.wave == Wave::crackle) {
      // The hash scaled to 0..1 passes with probability density / rate: 80 at 8000 Hz gives about
      // 80 clicks a second. The click's height uses another seed, or it would depend on having
      // passed.
      if ((hash_noise(o.seed, static_cast<uint64_t>(n)) + 1) / 2 < o.density / rate_)
        y = hash_noise(o.seed + 7919, static_cast<uint64_t>(n));
    } else {
      double phase = v.phase;
      if (o.fm_index > 0) {
        double index = o.fm_time > 0 ? o.fm_index * settling(t, o.fm_time) : o.fm_index;
        // The index is in radians and is converted to cycles. The offset is not added to v.phase,
        // so it never accumulates.
        phase += index / (2 * kPi) * std::sin(2 * kPi * v.fm_phase);
      }
      if (o.wave == Wave::sine) {
        y = std::sin(2 * kPi * phase);
      } else if (o.wave == Wave::pulse) {
        double width = o.width + o.pwm_depth * std::sin(2 * kPi * v.pwm_phase);
        width = std::clamp(width, 0.02, 0.98);
        // Two ramps a width apart make the pulse: width 0.25 gives -1.5 for a quarter of the
        // period and 0.5 for the rest, averaging 0.
        y = lookup(*v.table, phase) - lookup(*v.table, phase - width);
      } else {
        y = lookup(*v.table, phase);
      }
      // Starts at the full multiple and ends at exactly 1, from where the fitted frequencies hold.
      // FM follows the same sweep to keep its ratio.
      double sweep = 1 + (o.sweep - 1) * settling(t, o.sweep_time);
      v.phase += v.frequency * sweep;
      v.phase -= std::floor(v.phase);
      v.fm_phase += v.fm_frequency * sweep;
      v.fm_phase -= std::floor(v.fm_phase);
      v.pwm_phase += v.pwm_frequency;
      v.pwm_phase -= std::floor(v.pwm_phase);
    }
    double level = o.level;
    if (o.decay > 0) level *= std::exp(-t / o.decay);
    return y * level;
  }

  double cutoff(double t) const {
    const Filter& f = in_.filter;
    if (f.time <= 0 || t >= f.time) return f.to;
    // Glides by equal ratios: from 200 to 3200, the halfway point is 800.
    return f.from * std::pow(f.to / f.from, t / f.time);
  }

  double envelope(double t) const {
    if (t < in_.attack) return t / in_.attack;
    double u = t - in_.attack;
    // Falls exponentially from 1 to the sustain level, passing 0.5 halfway to 0.25. A sustain of 0
    // aims at 0.001 instead, since powers of 0 would cut the sound at once.
    if (in_.decay > 0 && u < in_.decay) return std::pow(in_.sustain > 0 ? in_.sustain : 0.001, u / in_.decay);
    return in_.sustain;
  }

  // Blends the end of the loop into what leads up to its start, so the
  // jump back is smooth even where the filter had not fully settled.
  void crossfade_loop(std::vector<double>& s) const {
    // The limit by loop_start_ keeps the reads below from going before the first sample.
    int fade = std::min({loop_length_ / 4, loop_start_, static_cast<int>(0.004 * rate_)});
    int end = loop_start_ + loop_length_;
    for (int i = 0; i < fade; ++i) {
      double w = (i + 1.0) / (fade + 1.0);
      s[end - fade + i] = (1 - w) * s[end - fade + i] + w * s[loop_start_ - fade + i];
    }
  }

  void fade_tail(std::vector<double>& s) const {
    int n = static_cast<int>(s.size());
    int fade = std::min(n / 8, static_cast<int>(0.005 * rate_));
    // The last sample is multiplied by 0, so a one-shot ends without a step.
    for (int i = 0; i < fade; ++i) s[n - 1 - i] *= static_cast<double>(i) / fade;
  }

  Sample quantize(const std::vector<double>& s) const {
    double peak = 0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    // Also keeps the scale below from dividing by zero.
    if (peak < 1e-9) fail("renders silence");
    Sample out;
    out.data.resize(s.size());
    // The loudest sample lands on 126 times the gain, so gain 0.5 peaks at 63; oscillator levels
    // alone do not make an instrument louder.
    double scale = kPeak * in_.gain / peak;
    for (std::size_t i = 0; i < s.size(); ++i)
      out.data[i] = static_cast<int8_t>(std::clamp<long>(std::lround(s[i] * scale), -128, 127));
    out.loop_start = loop_start_;
    out.loop_length = loop_length_;
    return out;
  }

  const Instrument& in_;
  double rate_;
  int loop_start_ = 0, loop_length_ = 0;
  std::vector<Voice> voices_;
  std::map<std::pair<int, int>, std::vector<double>> tables_;
};

}  // namespace

// An explicit rate wins; otherwise the data is made for the speed at which the base note plays it.
double sample_rate(const Instrument& instrument) {
  return instrument.rate > 0 ? instrument.rate : note_rate(instrument.base);
}

Sample render(const Instrument& instrument) { return Renderer(instrument).run(); }

}  // namespace modc
