// The bunnymark workload drawn with engine sprites: N sprites of one RGBA image with transparent
// corners bounce inside a 540 x 960 window, each moved one fixed step a frame, all drawn with alpha
// blending and nearest filtering over black, one zyr::Sync a frame with no frame limit. Start
// values, simulation, timing and the RESULT line are those of the peer libraries' runs, so the
// position checksums agree and the figures compare directly. --antialias 1 turns the engine's
// multisampling on, the pixel work of peers run with 4x multisampling.
#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "zyr.h"
#include "zyrmain.h"

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr double kMaxSpeed = 4.0;  // pixels a frame on each axis

struct Options {
  int n = 1000;
  int size = 32;
  int warmup = 60;
  int frames = 300;
  int antialias = 0;
  uint32_t seed = 12345;
  std::string sprite;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--n") o.n = std::atoi(value.c_str());
    else if (key == "--size") o.size = std::atoi(value.c_str());
    else if (key == "--warmup") o.warmup = std::atoi(value.c_str());
    else if (key == "--frames") o.frames = std::atoi(value.c_str());
    else if (key == "--seed") o.seed = uint32_t(std::strtoul(value.c_str(), nullptr, 10));
    else if (key == "--sprite") o.sprite = value;
    else if (key == "--antialias") o.antialias = std::atoi(value.c_str()) != 0;
    else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      std::exit(2);
    }
  }
  if (o.sprite.empty() || o.frames < 1 || o.n < 0) {
    std::fprintf(stderr,
                 "usage: bunnymark_zyr --sprite PATH [--n N --size S --warmup W --frames F --seed S --antialias 0|1]\n");
    std::exit(2);
  }
  return o;
}

// Park-Miller with multiplier 48271: exact in doubles.
struct Random {
  uint64_t state;
  explicit Random(uint32_t seed) : state(seed % 2147483647u ? seed % 2147483647u : 1) {}
  double Uniform() {
    state = (state * 48271u) % 2147483647u;
    return double(state - 1) / 2147483646.0;
  }
};

struct Simulation {
  std::vector<double> x, y, vx, vy;
  double maxX = 0, maxY = 0;

  explicit Simulation(const Options& o) : x(size_t(o.n)), y(size_t(o.n)), vx(size_t(o.n)), vy(size_t(o.n)) {
    maxX = kWindowWidth - o.size;
    maxY = kWindowHeight - o.size;
    Random random(o.seed);
    for (size_t i = 0; i < x.size(); ++i) {
      x[i] = random.Uniform() * maxX;
      y[i] = random.Uniform() * maxY;
      vx[i] = (random.Uniform() * 2.0 - 1.0) * kMaxSpeed;
      vy[i] = (random.Uniform() * 2.0 - 1.0) * kMaxSpeed;
    }
  }
  // One fixed step with reflection at the edges.
  void Step() {
    for (size_t i = 0; i < x.size(); ++i) {
      double px = x[i] + vx[i], py = y[i] + vy[i];
      if (px < 0.0) px = -px, vx[i] = -vx[i];
      else if (px > maxX) px = 2.0 * maxX - px, vx[i] = -vx[i];
      if (py < 0.0) py = -py, vy[i] = -vy[i];
      else if (py > maxY) py = 2.0 * maxY - py, vy[i] = -vy[i];
      x[i] = px;
      y[i] = py;
    }
  }
  double Checksum() const {
    double sum = 0.0;
    for (size_t i = 0; i < x.size(); ++i) sum += x[i], sum += y[i];
    return sum;
  }
};

double NowMs(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

double ProcessCpuMs() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
}

// Wall time of each measured frame from the top of the loop to the return of the present, and
// the process and main-thread CPU over the measured frames.
struct Meter {
  const Options& o;
  std::vector<double> frameMs;
  double frameStart = 0, cpu0 = 0, main0 = 0, wall0 = 0, cpu1 = 0, main1 = 0, wall1 = 0;
  int frame = 0;

  explicit Meter(const Options& options) : o(options) { frameMs.reserve(size_t(options.frames)); }
  bool Done() const { return frame >= o.warmup + o.frames; }
  void Begin() {
    if (frame == o.warmup) {
      cpu0 = ProcessCpuMs();
      main0 = NowMs(CLOCK_THREAD_CPUTIME_ID);
      wall0 = NowMs(CLOCK_MONOTONIC);
    }
    frameStart = NowMs(CLOCK_MONOTONIC);
  }
  void End() {
    const double now = NowMs(CLOCK_MONOTONIC);
    if (frame >= o.warmup) frameMs.push_back(now - frameStart);
    if (++frame == o.warmup + o.frames) {
      cpu1 = ProcessCpuMs();
      main1 = NowMs(CLOCK_THREAD_CPUTIME_ID);
      wall1 = now;
    }
  }
  void Report(double checksum, const char* renderer) const {
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    const size_t p90 = size_t(std::ceil(0.9 * double(n))) - 1;
    const double frames = double(o.frames);
    std::printf("RESULT peer=zyr-sprites%s n=%d size=%d frames=%d warmup=%d median_ms=%.3f mean_ms=%.3f p90_ms=%.3f "
                "cpu_ms=%.3f main_cpu_ms=%.3f checksum=%.6f renderer=\"%s\"\n",
                o.antialias ? "-antialias" : "", o.n, o.size, o.frames, o.warmup, median, (wall1 - wall0) / frames,
                sorted[p90], (cpu1 - cpu0) / frames, (main1 - main0) / frames, checksum, renderer);
    std::fflush(stdout);
  }
};

class Bunnymark : public zyr::ShellApp {
 public:
  explicit Bunnymark(const Options& options) : options_(options), simulation_(options_), meter_(options_) {}

  void Begin() override {
    zyr::SetWindowSizeEx(kWindowWidth, kWindowHeight, 0, 1);
    zyr::SetVirtualResolution(kWindowWidth, kWindowHeight);
    zyr::SetSyncRate(0, 0);
    zyr::SetAntialiasMode(options_.antialias);
    zyr::SetClearColor(0, 0, 0);
    const std::string file = "raw:" + options_.sprite;
    image_ = std::make_unique<zyr::cImage>(file.c_str());
    image_->SetMagFilter(0);
    image_->SetMinFilter(0);
    sprites_.reserve(size_t(options_.n));
    for (int i = 0; i < options_.n; ++i) {
      sprites_.push_back(std::make_unique<zyr::cSprite>(image_.get()));
      sprites_.back()->SetSize(float(options_.size), float(options_.size));
      zyr::spriteMgr.AddSprite(sprites_.back().get());
    }
    ready_ = true;
  }

  // The window's size changes run frames of their own before Begin has finished.
  int Loop() override {
    if (!ready_) return 0;
    meter_.Begin();
    simulation_.Step();
    for (size_t i = 0; i < sprites_.size(); ++i)
      sprites_[i]->SetPosition(float(simulation_.x[i]), float(simulation_.y[i]));
    zyr::Sync();
    meter_.End();
    if (!meter_.Done()) return 0;
    // The pixel format's samples, read from the context the engine made current, and the
    // antialiasing mode name the pixel work beside the peers' (with antialiasing off the
    // multisampled buffer is still resolved).
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    char* renderer = zyr::GetRendererName();
    const std::string text = std::string(renderer) + " GL_SAMPLES=" + std::to_string(samples) +
                             (options_.antialias ? " antialias=on" : " antialias=off");
    meter_.Report(simulation_.Checksum(), text.c_str());
    zyr::DeleteString(renderer);
    return 1;
  }

  void End() override {
    zyr::spriteMgr.ClearAll();
    sprites_.clear();
    image_.reset();
  }

 private:
  Options options_;
  Simulation simulation_;
  Meter meter_;
  std::unique_ptr<zyr::cImage> image_;
  std::vector<std::unique_ptr<zyr::cSprite>> sprites_;
  bool ready_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  static Bunnymark app(Parse(argc, argv));
  return zyr::WinMain(app);
}
