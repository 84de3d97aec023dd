// The instrument synthesizer: oscillators, a filter and an amplitude
// envelope rendered into one 8-bit signed sample, looped where it sustains.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modc {

enum class Wave { sine, triangle, saw, square, pulse, noise, crackle };
enum class FilterType { none, lowpass, highpass, bandpass };

struct Oscillator {
  Wave wave = Wave::sine;
  double ratio = 1;       // frequency as a multiple of the fundamental ...
  double hz = 0;          // ... or in Hz when nonzero (noise: hold rate)
  double level = 1;
  double detune = 0;      // cents
  double width = 0.5;     // pulse duty cycle
  double pwm_depth = 0;   // width swing, ± around width
  double pwm_rate = 0;    // Hz
  double sweep = 1;       // start frequency multiple, falling to 1 ...
  double sweep_time = 0;  // ... with this time constant (s)
  double fm_ratio = 0;    // sine modulator, multiple of this frequency
  double fm_index = 0;    // modulation depth in radians ...
  double fm_time = 0;     // ... falling with this time constant (0: steady)
  double decay = 0;       // own exponential fade, time constant (s)
  double start = 0;       // silent until this time (s)
  double density = 200;   // crackle: clicks per second
  uint32_t seed = 1;      // noise and crackle
};

struct Filter {
  FilterType type = FilterType::none;
  double from = 1000;  // cutoff (Hz) at the start ...
  double to = 1000;    // ... gliding exponentially to this
  double time = 0;     // over this many seconds
  double q = 0.707;
};

struct Instrument {
  std::string name;   // how cells refer to it
  std::string label;  // the sample name stored in the module
  int line = 0;       // where it is declared, for errors
  int base = 12;      // note at which pitch and times are true (C-2)
  double rate = 0;    // sample rate; 0 means the base note's rate
  int cycle = 32;     // samples per period of the fundamental
  int volume = 64;
  double attack = 0.002, decay = 0, sustain = 0;  // envelope (s, s, level)
  double length = 0;  // one-shot length (s); 0: attack + decay
  int loop = 0;       // cycles of the fundamental in the sustain loop
  double drive = 0;   // soft saturation amount
  double gain = 1;    // level after peak normalisation
  Filter filter;
  std::vector<Oscillator> oscillators;
};

struct Sample {
  std::vector<int8_t> data;
  int loop_start = 0, loop_length = 0;  // in samples; length 0: no loop
};

// Renders the instrument; throws CompileError (at the instrument's line)
// when its parameters do not make a sample.
Sample render(const Instrument& instrument);

// The instrument's sample rate.
double sample_rate(const Instrument& instrument);

}  // namespace modc
