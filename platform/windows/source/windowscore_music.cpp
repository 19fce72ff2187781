// The music files' platform side: one media graph, built for the file to play, run, sought and
// asked for its completion events.
#include <algorithm>
#include <vector>

#include "audio/cmusicmgr.h"
#include "frame/enginestartup.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// Plays one music file at a time through a single DirectShow graph that is kept once made. A play
// clears the old filters, adds a source for the new file, renders it, seeks to 0 and runs it.
// graph.current names the file playing or paused and is null during a load, so calls such as Pause
// test it first. HandleEvents must be called regularly: it drains the graph's events and, on a
// completion, lets PlayNext choose the next file from the range and loop flag that PlatformPlay
// stored.
constexpr UINT kGraphEventMessage = 0x8001;
constexpr double kUnitsPerSecond = 10'000'000.0;

struct MusicGraph {
  cMusicFile* current = nullptr;  // the file whose graph was last started
  IGraphBuilder* builder = nullptr;
  IMediaControl* control = nullptr;
  IMediaSeeking* seeking = nullptr;
  IMediaEventEx* events = nullptr;
  IBasicAudio* audio = nullptr;
  IBaseFilter* source = nullptr;
} graph;

void Report(const char* start, uint32_t id, const char* end) {
  ZYRString message(start);
  message.AppendInt(int(id));
  message.Append(end);
  Error(message.GetStr());
}

void Rewind() {
  LONGLONG start = 0;
  graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

// The graph builder and its four interfaces, made once; false after the failure's report.
bool MakeGraph(cMusicMgr* manager) {
  if (graph.builder) return true;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&graph.builder)))) {
    graph.builder = nullptr;
    Error("DirectShow could not be initialised. Failed to CoCreateInstance");
    return false;
  }
  const struct {
    const IID& iid;
    void** object;
    const char* failure;
  } interfaces[] = {
      {IID_IMediaControl, reinterpret_cast<void**>(&graph.control),
       "DirectShow could not be initialised. Failed to get the IMediaControl Interface"},
      {IID_IMediaSeeking, reinterpret_cast<void**>(&graph.seeking),
       "DirectShow could not be initialised. Failed to get the IMediaSeeking Interface"},
      {IID_IMediaEventEx, reinterpret_cast<void**>(&graph.events),
       "DirectShow could not be initialised. Failed to get the IMediaEventEx Interface"},
      {IID_IBasicAudio, reinterpret_cast<void**>(&graph.audio),
       "DirectShow could not be initialised. Failed to get the IBasicAudio Interface"},
  };
  for (const auto& wanted : interfaces) {
    if (FAILED(graph.builder->QueryInterface(wanted.iid, wanted.object))) {
      Error(wanted.failure);
      return false;
    }
  }
  // The window gets kGraphEventMessage with the manager as its lParam when an event is queued. The
  // graph is made once, so that is the manager of the first load.
  graph.events->SetNotifyWindow(reinterpret_cast<OAHWND>(PlatformGetWindowHandle()), LONG(kGraphEventMessage),
                                reinterpret_cast<LONG_PTR>(manager));
  return true;
}

// Every filter the graph holds, in its order; each is added a reference. False when the graph
// cannot list them.
bool GraphFilters(std::vector<IBaseFilter*>& filters) {
  filters.clear();
  IEnumFilters* list = nullptr;
  if (FAILED(graph.builder->EnumFilters(&list))) return false;
  // The filters are counted first so that one Next call can fetch them all; Reset then takes the
  // enumerator back from the end to the start.
  ULONG count = 0;
  while (list->Skip(1) == S_OK) ++count;
  list->Reset();
  filters.resize(count);
  ULONG fetched = 0;
  list->Next(count, filters.data(), &fetched);
  filters.resize(fetched);
  list->Release();
  return true;
}

void RemoveAllFilters() {
  std::vector<IBaseFilter*> filters;
  GraphFilters(filters);
  for (IBaseFilter* filter : filters) {
    graph.builder->RemoveFilter(filter);
    filter->Release();
  }
}

}  // namespace

// The managers share the graph, so its file counts only if this manager's table holds the same
// pointer under its ID. The ID is checked first because it indexes the table.
cMusicFile* cMusicMgr::Current() const {
  return graph.current && graph.current->m_iID <= kMaxID && m_pFiles[graph.current->m_iID] == graph.current
             ? graph.current
             : nullptr;
}

void cMusicMgr::ClearAll() {
  // Forgotten before the deletes, or graph.current would point to a freed file.
  if (Current()) graph.current = nullptr;
  for (cMusicFile*& file : m_pFiles) {
    delete file;
    file = nullptr;
  }
}

void cMusicMgr::Pause() {
  if (Current()) graph.control->Pause();
}

void cMusicMgr::Resume() {
  if (Current()) graph.control->Run();
}

void cMusicMgr::Stop() {
  if (!Current()) return;
  graph.control->Stop();
  // With no current file Resume does nothing, and a completion still queued starts no next file.
  graph.current = nullptr;
}

bool cMusicMgr::PlatformLoad(uint32_t id) {
  if (!PlatformGetWindowHandle()) {
    Error("Music commands are not supported without a window, try the OGG music commands instead");
    return false;
  }
  graph.current = nullptr;
  if (!MakeGraph(this)) return false;
  graph.control->Stop();
  if (graph.source) {
    graph.builder->RemoveFilter(graph.source);
    graph.source->Release();
    // Rendering added filters of its own beside the source; left in, they would pile up in the
    // reused graph.
    RemoveAllFilters();
    graph.source = nullptr;
  }
  const ZYRString& name = m_pFiles[id]->m_sFile;
  // UTF-16 never needs more units than UTF-8 has bytes (é: two bytes, one unit), so the byte count
  // plus a terminator is enough.
  std::vector<WCHAR> wide(size_t(name.GetNumBytes()) + 1);
  MultiByteToWideChar(CP_UTF8, 0, name.GetStr(), -1, wide.data(), int(wide.size()));
  if (FAILED(graph.builder->AddSourceFilter(wide.data(), wide.data(), &graph.source))) {
    graph.source = nullptr;
    Error("Failed to load music source filter");
    return false;
  }
  IPin* pin = nullptr;
  if (FAILED(graph.source->FindPin(L"Output", &pin))) {
    Error("Failed load get music source pin, are the necessary codecs installed?");
    return false;
  }
  std::vector<IBaseFilter*> filters;
  if (!GraphFilters(filters)) Error("Failed to enum graph filters");
  // The reference from GraphFilters keeps the filter alive between its removal and its return to
  // the graph.
  for (IBaseFilter* filter : filters) {
    graph.builder->RemoveFilter(filter);
    if (FAILED(graph.builder->AddFilter(filter, nullptr))) Error("Failed to add graph filter");
    filter->Release();
  }
  const HRESULT rendered = graph.builder->Render(pin);
  pin->Release();
  if (FAILED(rendered)) {
    ZYRString message;
    message.Format("Failed to render music graph: %x", uint32_t(rendered));
    Error(message.GetStr());
    return false;
  }
  return true;
}

void cMusicMgr::PlatformPlay(uint32_t id, bool loop, uint32_t start, uint32_t end) {
  // Range and loop are stored before the ID is checked, so a refused play changes them too. The
  // end is raised to at least the start: 0 and 0 become 1 and 1, 5 and 2 become 5 and 5.
  m_iStartID = std::min(std::max(start, 1u), kMaxID);
  m_iEndID = std::min(std::max(end, m_iStartID), kMaxID);
  m_bLoop = loop;
  if (id < 1 || id > kMaxID) {
    Report("Could not play music file ", id, " - ID must be between 1 and 49");
    return;
  }
  cMusicFile* file = m_pFiles[id];
  if (!file) {
    Report("Could not play music file ", id, " - ID does not exist");
    return;
  }
  // The same path is already rendered in the graph, even if under another ID, so it restarts
  // without a load.
  if (graph.current && graph.current->m_sFile.CompareTo(file->m_sFile) == 0) {
    graph.current = file;
    Rewind();
    graph.control->Run();
    return;
  }
  if (!PlatformLoad(id)) return;
  graph.audio->put_Volume(MusicGraphVolume(m_iMasterVolume, file->m_iVolume));
  Rewind();
  graph.current = file;
  if (FAILED(graph.control->Run())) Error("Failed to play music file");
}

// A query for a file that cannot be built gives 0 with its report.
float cMusicMgr::PlatformGetDuration(uint32_t id) {
  if (graph.current && graph.current->m_iID != id) {
    Error("Cannot get music file duration whilst another file is playing");
    return 0;
  }
  if (!graph.current) {
    if (!Exists(id)) {
      Report("Could not get music file duration ", id, " - ID does not exist");
      return 0;
    }
    // Builds the file into the graph only to measure it: graph.current stays null, so a later play
    // loads it again.
    if (!PlatformLoad(id)) return 0;
  }
  LONGLONG duration = 0;
  graph.seeking->GetDuration(&duration);
  return float(double(duration) / kUnitsPerSecond);
}

float cMusicMgr::PlatformGetPosition() {
  if (!graph.current) return 0;
  LONGLONG position = 0;
  graph.seeking->GetPositions(&position, nullptr);
  return float(double(position) / kUnitsPerSecond);
}

void cMusicMgr::PlatformSeek(float seconds, int mode) {
  if (!graph.current) {
    Error("Cannot seek as no music is playing");
    return;
  }
  // With a mode other than 0 the seconds are an offset: -5 at 12 seconds gives -50,000,000 +
  // 120,000,000 = 70,000,000, or 7 seconds.
  LONGLONG target = LONGLONG(double(seconds) * kUnitsPerSecond);
  if (mode != 0) {
    LONGLONG position = 0;
    graph.seeking->GetPositions(&position, nullptr);
    target += position;
  }
  graph.seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

void cMusicMgr::PlatformSetMasterVolume(int volume) {
  m_iMasterVolume = std::clamp(volume, 0, 100);
  const int fileVolume = graph.current ? graph.current->m_iVolume : 100;
  if (graph.audio) graph.audio->put_Volume(MusicGraphVolume(m_iMasterVolume, fileVolume));
}

void cMusicMgr::HandleEvents() {
  if (!graph.events) return;
  LONG code;
  LONG_PTR first, second;
  while (graph.events->GetEvent(&code, &first, &second, 0) == S_OK) {
    graph.events->FreeEventParams(code, first, second);
    // PlayNext reads graph.current, which an earlier completion in this loop may have cleared.
    if (code == EC_COMPLETE && graph.current) PlayNext();
  }
}

void cMusicMgr::PlayNext() {
  const uint32_t current = graph.current->m_iID;
  uint32_t next = 0;
  if (current < m_iEndID) {
    // Looks after the current file first, then from the start up to and including it, so a lone
    // file repeats. In a looped range of 3 to 10 with files 5 and 7, file 7 finds nothing in 8 to
    // 10 and goes back to 5.
    next = FirstFile(current + 1, m_iEndID);
    if (!next && m_bLoop) next = FirstFile(m_iStartID, current);
  } else if (m_bLoop && m_iStartID == m_iEndID) {
    // The graph stays in its running state after a completion, so moving the position back is
    // enough.
    Rewind();
    return;
  } else if (m_bLoop) {
    next = FirstFile(m_iStartID, m_iEndID);
  }
  if (next) PlatformPlay(next, m_bLoop, m_iStartID, m_iEndID);
  else graph.current = nullptr;
}

}  // namespace zyr
