// The image cache: one worker thread drains a first-in first-out queue of jobs that write image
// files (pixels the main thread already has, or a file loaded, scaled and written again) so that
// the main thread does not wait for decoding, resampling and encoding. The queue lock is never
// held while a job is done; the worker waits on its thread's wake signal, which new jobs and a
// stop request both set. The cache commands are here too.
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/apperrors.h"
#include "files/cfile.h"
#include "images/cimage.h"
#include "files/filepaths.h"
#include "images/imagecodecs.h"
#include "renderer.h"
#include "zyr.h"
#include "core/zyrthread.h"

#include <winapi/winapi.h>

namespace zyr {
namespace {

struct ImageCacheJob {
  ImageCacheJob* next = nullptr;
  ZYRString file;  // pre-cache job: the image file, from the root of the folders
  float scaleX = 0, scaleY = 0;
  int32_t size = 0;  // pixel job: compressed byte count (0 raw); pre-cache job: the maximum image size
  uint8_t* pixels = nullptr;
  uint32_t width = 0, height = 0;
  ZYRString outputFile;

  ~ImageCacheJob() { delete[] pixels; }
};

struct CacheQueue {
  winapi::CRITICAL_SECTION lock;
  ImageCacheJob* head = nullptr;
  ImageCacheJob* tail = nullptr;
  bool busy = false;
  CacheQueue() { winapi::InitializeCriticalSectionAndSpinCount(&lock, 4000); }
};

// Never destroyed: a worker may still be running while the process exits.
CacheQueue& Queue() {
  static CacheQueue* queue = new CacheQueue;
  return *queue;
}

class QueueLock {
 public:
  QueueLock() { winapi::EnterCriticalSection(&Queue().lock); }
  ~QueueLock() { winapi::LeaveCriticalSection(&Queue().lock); }
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
};

// Under the lock: the head job, marking the worker busy while it holds one.
ImageCacheJob* TakeJob() {
  CacheQueue& queue = Queue();
  ImageCacheJob* job = queue.head;
  if (job) {
    queue.head = job->next;
    if (!queue.head) queue.tail = nullptr;
  }
  queue.busy = job != nullptr;
  return job;
}

void DoJob(ImageCacheJob& job) {
  if (!job.pixels) return cImage::CacheImageNow(job.file.GetStr(), job.scaleX, job.scaleY, uint32_t(job.size));
  if (job.size > 0) {
    uLongf size = uLongf(job.width) * job.height * 4;
    uint8_t* raw = new uint8_t[size];
    const bool ok = uncompress(raw, &size, job.pixels, uLong(job.size)) == Z_OK && size == uLongf(job.width) * job.height * 4;
    delete[] job.pixels;
    job.pixels = raw;
    if (!ok) return;
  }
  cImage::SavePixels(job.outputFile.GetStr(), job.pixels, job.width, job.height);
}

class ImageCacher : public ZYRThread {
 public:
  // Stops and joins here, while the worker's whole object still exists.
  ~ImageCacher() override {
    Stop();
    if (IsRunning()) Join();
  }
  void Wake() { winapi::SetEvent(wakeEvent); }

 protected:
  uint32_t Run() override {
    while (!IsStopRequested()) {
      ImageCacheJob* job;
      {
        QueueLock locked;
        job = TakeJob();
      }
      if (!job) {
        SleepSafe(winapi::INFINITE);
        continue;
      }
      while (job && !IsStopRequested()) {
        DoJob(*job);
        delete job;
        QueueLock locked;
        job = TakeJob();
      }
      delete job;  // taken but not done: the stop drops it
    }
    QueueLock locked;
    Queue().busy = false;
    return 0;
  }
};

ImageCacher* cacher = nullptr;

// The worker, started on first use; null when it is not running (the job is then dropped).
ImageCacher* Worker() {
  if (!cacher) {
    cacher = new ImageCacher;
    cacher->Start();
  }
  return cacher->IsRunning() ? cacher : nullptr;
}

void Enqueue(ImageCacheJob* job) {
  ImageCacher* worker = Worker();
  if (!worker) {
    delete job;
    return;
  }
  {
    QueueLock locked;
    CacheQueue& queue = Queue();
    if (queue.tail) queue.tail->next = job;
    else queue.head = job;
    queue.tail = job;
  }
  worker->Wake();
}

// file without its extension, then "_scaleX_scaleY.png".
void CacheName(ZYRString& out, const char* file, float scaleX, float scaleY) {
  ZYRString base(file);
  if (base.Find('.') >= 0) base.TruncAtLast('.');
  out.Format("%s_%.6f_%.6f.png", base.GetStr(), double(scaleX), double(scaleY));
}

bool ScalesValid(float scaleX, float scaleY) {
  if (scaleX > 0 && scaleY > 0) return true;
  Error("Failed to pre-cache image, scale values must be greater than 0");
  return false;
}

struct ScaledDef {
  ZYRString name;
  float x, y, width, height;
};

// The definitions beside the source image, scaled by the factors and cut at the scaled image's
// edges, written as the cached image's sub-image list (last read first).
void CacheSubImages(const char* file, const char* cacheName, float fx, float fy, uint32_t width, uint32_t height) {
  std::vector<ScaledDef> defs;
  const int result = ReadSubImageFile(file, [&](const char* name, float x, float y, float w, float h) {
    // Whole pixels, as the list's integers are read.
    ScaledDef def{ZYRString(name), std::trunc(x) * fx, std::trunc(y) * fy, std::trunc(w) * fx, std::trunc(h) * fy};
    def.x = std::fmin(std::fmax(def.x, 0.0f), float(width));
    if (def.x + def.width > float(width)) def.width = float(width) - def.x;
    def.y = std::fmin(std::fmax(def.y, 0.0f), float(height));
    if (def.y + def.height > float(height)) def.height = float(height) - def.y;
    defs.push_back(std::move(def));
  });
  if (result != kSubImagesRead || defs.empty()) return;
  ZYRString list(cacheName);
  list.TruncAtLast('.');
  list.Append(" subimages.txt");
  cFile out;
  if (!out.OpenToWrite(list.GetStr())) return;
  ZYRString line;
  for (auto def = defs.rbegin(); def != defs.rend(); ++def) {
    line.Format("%s:%f:%f:%f:%f", def->name.GetStr(), double(def->x), double(def->y), double(def->width),
                double(def->height));
    out.WriteLine(line.GetStr());
  }
}

}  // namespace

void PreCacheImage(const char* file, float scaleX, float scaleY) { cImage::PreCache(file, scaleX, scaleY); }

int GetCacheIdle() { return cImage::IsCacheIdle() ? 1 : 0; }

void cImage::PreCache(const char* file, float scaleX, float scaleY) {
  if (!file || !ScalesValid(scaleX, scaleY)) return;
  ZYRString cacheName;
  CacheName(cacheName, file, scaleX, scaleY);
  if (cFile::ExistsWrite(cacheName.GetStr())) return;
  // From the root of the folders, so that a later change of the current folder changes nothing.
  auto* job = new ImageCacheJob;
  if (file[0] != '/' && file[0] != '\\') {
    job->file.SetStr("/");
    job->file.Append(GetPathState().currentFolder.GetStr());
  }
  job->file.Append(file);
  job->scaleX = scaleX;
  job->scaleY = scaleY;
  const Renderer* renderer = GetRenderer();
  job->size = int32_t(renderer && renderer->maxImageSize ? renderer->maxImageSize : kMaxDecodeSide);
  Enqueue(job);
}

void cImage::CachePixels(uint8_t* pixels, uint32_t width, uint32_t height, const char* outputFile, bool compress) {
  if (!pixels || !outputFile) {
    delete[] pixels;
    return;
  }
  auto* job = new ImageCacheJob;
  job->pixels = pixels;
  job->width = width;
  job->height = height;
  job->outputFile.SetStr(outputFile);
  if (compress) {
    const uLong size = uLong(width) * height * 4;
    uLongf compressedSize = compressBound(size);
    uint8_t* compressed = new uint8_t[compressedSize];
    if (compress2(compressed, &compressedSize, pixels, size, 1) == Z_OK) {
      job->pixels = new uint8_t[compressedSize];
      std::memcpy(job->pixels, compressed, compressedSize);
      job->size = int32_t(compressedSize);
      delete[] pixels;
    }
    delete[] compressed;
  }
  {
    QueueLock locked;
    for (const ImageCacheJob* queued = Queue().head; queued; queued = queued->next) {
      if (queued->outputFile.CompareTo(outputFile) == 0) {
        delete job;
        return;
      }
    }
  }
  Enqueue(job);
}

bool cImage::IsCacheIdle() {
  QueueLock locked;
  return !Queue().head && !Queue().busy;
}

void cImage::StopImageCache() {
  delete cacher;  // the destructor's stop wakes the worker, then joins it
  cacher = nullptr;
  QueueLock locked;
  while (ImageCacheJob* job = Queue().head) {
    Queue().head = job->next;
    delete job;
  }
  Queue().tail = nullptr;
  Queue().busy = false;
}

void cImage::CacheImageNow(const char* file, float scaleX, float scaleY, uint32_t maxSize) {
  if (!ScalesValid(scaleX, scaleY)) return;
  ZYRString cacheName;
  CacheName(cacheName, file, scaleX, scaleY);
  if (cFile::ExistsWrite(cacheName.GetStr())) return;
  uint8_t* source = nullptr;
  uint32_t sourceWidth = 0, sourceHeight = 0;
  if (!PlatformLoadImage(file, &source, &sourceWidth, &sourceHeight)) return;

  double width = std::trunc(double(sourceWidth) * scaleX);
  double height = std::trunc(double(sourceHeight) * scaleY);
  if (width > maxSize || height > maxSize) {
    if (height < width) {
      height = Round(float(double(maxSize) * height / width));
      width = maxSize;
    } else {
      width = Round(float(double(maxSize) * width / height));
      height = maxSize;
    }
    ReportMessage("Warning", __FILE__, __LINE__,
                  "Pre-cache final image size is larger than the device can support, it will be reduced to %dx%d",
                  int(width), int(height));
  }
  // A side scaled to nothing, or more pixels than an image can hold, leaves nothing to write.
  if (width < 1 || height < 1 || !DecodeSizeAllowed(uint64_t(width), uint64_t(height))) {
    delete[] source;
    return;
  }
  const uint32_t newWidth = uint32_t(width), newHeight = uint32_t(height);
  uint8_t* scaled = new uint8_t[size_t(newWidth) * newHeight * 4];
  ResizePixels(source, sourceWidth, sourceHeight, scaled, newWidth, newHeight);
  delete[] source;
  SavePixels(cacheName.GetStr(), scaled, newWidth, newHeight);
  delete[] scaled;
  CacheSubImages(file, cacheName.GetStr(), float(width / sourceWidth), float(height / sourceHeight), newWidth,
                 newHeight);
}

void cImage::SavePixels(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height) {
  if (!path || !pixels) return;
  ZYRString full;
  if (HasRawPrefix(path)) {
    full.SetStr(path + 4);
  } else {
    full.SetStr(path);
    ResolveWritePath(full);
  }
  if (!PlatformCreateRawPath(full.GetStr())) return;
  const char* dot = std::strrchr(full.GetStr(), '.');
  ZYRString extension(dot ? dot + 1 : "");
  extension.Lower();
  if (extension.CompareTo("png") == 0) WritePNGFile(full.GetStr(), width, height, pixels);
  else WriteJPEGFile(full.GetStr(), 95, pixels, width, height);
}

}  // namespace zyr
