// Kaiser-windowed sinc rows, one per phase, each summing to 1.
#include "platform/audio_device/filter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>

namespace zorna::platform {
namespace {

constexpr uint32_t kMaxPhases = 1024;
constexpr double kBeta = 8.0;     // stopband about -80 dB
constexpr double kCutoff = 0.92;  // of the lower Nyquist frequency

double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

double tap(double t, double fc) {
  double r = t / kHalf;
  if (r <= -1 || r >= 1) return 0;
  double x = M_PI * fc * t;
  double sinc = t == 0 ? 1 : std::sin(x) / x;
  return fc * sinc * bessel_i0(kBeta * std::sqrt(1 - r * r)) / bessel_i0(kBeta);
}

std::unique_ptr<ResampleFilter> make_filter(uint32_t rate) {
  auto f = std::make_unique<ResampleFilter>();
  uint32_t g = std::gcd(rate, static_cast<uint32_t>(kMixRate));
  f->L = kMixRate / g;
  f->M = rate / g;
  f->bypass = f->L == f->M;
  if (f->bypass) return f;
  f->phases = std::min(f->L, kMaxPhases);
  const double fc = kCutoff * std::min(1.0, static_cast<double>(f->L) / f->M);
  f->coeffs.resize(static_cast<size_t>(f->phases) * kTaps);
  for (uint32_t r = 0; r < f->phases; ++r) {
    const double phase = static_cast<double>(r) / f->phases;
    float* row = f->coeffs.data() + static_cast<size_t>(r) * kTaps;
    double sum = 0;
    double h[kTaps];
    for (int j = 0; j < kTaps; ++j) sum += h[j] = tap(j - (kHalf - 1) - phase, fc);
    float magnitudes = 0;
    for (int j = 0; j < kTaps; ++j) {
      row[j] = static_cast<float>(h[j] / sum);
      magnitudes += std::fabs(row[j]);
    }
    f->gain_bound = std::max(f->gain_bound, magnitudes);
  }
  return f;
}

}  // namespace

const ResampleFilter& resample_filter(uint32_t rate) {
  static std::mutex lock;
  static std::map<uint32_t, std::unique_ptr<ResampleFilter>> filters;
  std::lock_guard<std::mutex> g(lock);
  auto& f = filters[rate];
  if (!f) f = make_filter(rate);
  return *f;
}

}  // namespace zorna::platform
