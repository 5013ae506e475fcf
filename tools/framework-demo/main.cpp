// A developer's look at the application framework on the SDL host: the
// application object runs its event loop over a menu bar built from a small
// resource file the program writes for itself, and opens document windows
// that show a chess board. The open-application event opens the first
// window; closing the host window quits.
//
//   framework-demo [--choose-new] [--quit-after-ticks N]
//
// --choose-new pulls down the File menu as soon as the program first waits
// for input and releases the mouse over New a second later ("menu open" is
// printed when the menu shows). --quit-after-ticks N quits after N ticks.
// Each window opened prints "window N"; the end prints "quit".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkDemo.h"
#include "PressingHost.h"
#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CChore.h"
#include "framework/CClipboard.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CDirector.h"
#include "framework/CPane.h"
#include "framework/CScrollBar.h"
#include "framework/CWindow.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/SdlHost.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

using namespace framework_demo;

struct Options {
  bool chooseNew = false;
  uint32_t quitAfterTicks = 0;  // 0: run until asked to quit
};

bool ParseOptions(int argc, char** argv, Options* out) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--choose-new")) {
      out->chooseNew = true;
    } else if (!std::strcmp(argv[i], "--quit-after-ticks") && i + 1 < argc) {
      char* end = nullptr;
      unsigned long n = std::strtoul(argv[++i], &end, 10);
      if (*end || n == 0 || n > 1000000) return false;
      out->quitAfterTicks = uint32_t(n);
    } else {
      return false;
    }
  }
  return true;
}

// ---- The resource file ----

void AppendPascal(std::vector<uint8_t>& out, const char* s) {
  out.push_back(uint8_t(std::strlen(s)));
  out.insert(out.end(), s, s + std::strlen(s));
}

std::vector<uint8_t> MenuResource(const MenuSpec& spec) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(spec.id));
  for (int i = 0; i < 4; ++i) AppendBE16(out, 0);
  AppendBE32(out, 0xFFFFFFFF);
  AppendPascal(out, spec.title);
  for (int i = 0; i < 6 && spec.items[i]; ++i) {
    AppendPascal(out, spec.items[i]);
    out.insert(out.end(), {0, uint8_t(spec.keys[i]), 0, 0});
  }
  out.push_back(0);
  return out;
}

std::vector<uint8_t> MenuBarResource() {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(std::size(kMenus)));
  for (const MenuSpec& spec : kMenus) AppendBE16(out, uint16_t(spec.id));
  return out;
}

std::vector<uint8_t> WindowResource(const Rect& r, bool visible, const char* title) {
  std::vector<uint8_t> out;
  for (int16_t v : {r.top, r.left, r.bottom, r.right, int16_t(zoomDocProc)}) AppendBE16(out, uint16_t(v));
  AppendBE16(out, visible ? 0x0100 : 0);
  AppendBE16(out, 0x0100);  // close box
  AppendBE32(out, 0);
  AppendPascal(out, title);
  return out;
}

// The scroll bar of the clipboard window's scroll pane, which places it.
std::vector<uint8_t> ScrollBarResource() {
  std::vector<uint8_t> out;
  for (uint16_t v : {0, 0, 16, 100, 0}) AppendBE16(out, v);  // bounds, value
  AppendBE16(out, 0x0100);                                   // visible
  for (uint16_t v : {0, 0, int(scrollBarProc)}) AppendBE16(out, v);  // max, min, procID
  AppendBE32(out, 0);
  AppendPascal(out, "");
  return out;
}

void Add(ResType type, int16_t id, const std::vector<uint8_t>& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  AddResource(h, type, id, nullptr);
}

// The menus and the window templates in a resource file of a folder of our
// own, which stays open while the program runs.
class DemoResources {
 public:
  bool Open(std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "framework-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      *error = "no temporary folder";
      return false;
    }
    folder_ = pattern;
    FSSpec spec;
    std::string path = folder_ + "/Demo.rsrc";
    OSErr err = FSPathMakeFSSpec(path.c_str(), &spec);
    if (err != noErr && err != fnfErr) {
      *error = "no file specification for " + path;
      return false;
    }
    FSpCreateResFile(&spec, 0, 0, 0);
    ref_ = FSpOpenResFile(&spec, fsRdWrPerm);
    if (ref_ <= 0) {
      *error = "the resource file cannot be opened (" + std::to_string(ResError()) + ")";
      return false;
    }
    Add('MBAR', 1, MenuBarResource());
    for (const MenuSpec& spec : kMenus) Add('MENU', spec.id, MenuResource(spec));
    Add('WIND', kDocWIND, WindowResource(kDocContent, true, "Board"));
    Add('WIND', CClipboard::kWindowID, WindowResource(kClipboardContent, false, "Clipboard"));
    Add('CNTL', CScrollBar::kTemplateID, ScrollBarResource());
    return true;
  }
  ~DemoResources() {
    if (ref_ > 0) CloseResFile(ref_);
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
  int16_t ref_ = 0;
};

// ---- The application ----

// A chess board filling its window; Flip Board turns it round.
class BoardPane : public CPane {
  DECLARE_CLASS(BoardPane)

 public:
  Boolean flipped;

  void Draw(const Rect*) override {
    LongRect frame;
    GetFrame(&frame);
    int32_t side = std::max<int32_t>(8, std::min(frame.right - frame.left, frame.bottom - frame.top) / 8);
    for (int rank = 0; rank < 8; ++rank) {
      for (int file = 0; file < 8; ++file) {
        Rect square{int16_t(rank * side), int16_t(file * side), int16_t((rank + 1) * side),
                    int16_t((file + 1) * side)};
        bool light = ((rank + file) % 2 == 0) != bool(flipped);
        RGBColor c = light ? RGBColor{0xF0F0, 0xD9D9, 0xB5B5} : RGBColor{0xB5B5, 0x8888, 0x6363};
        RGBForeColor(&c);
        PaintRect(&square);
      }
    }
    ForeColor(blackColor);
  }
};
REGISTER_CLASS(BoardPane, CPane);

class DemoDocument : public CDirector {
  DECLARE_CLASS(DemoDocument)

 public:
  BoardPane* board;

  void IDemoDocument(CDirectorOwner* owner) {
    IDirector(owner);
    auto* window = new CWindow;
    itsWindow = window;
    window->IWindow(kDocWIND, false, gDesktop, this);
    auto* pane = new BoardPane;
    board = pane;
    LongRect interior;
    window->GetInterior(&interior);
    pane->IPane(window, this, int16_t(interior.right), int16_t(interior.bottom), 0, 0, sizElastic, sizElastic);
  }
  void DoCommand(int32_t command) override {
    if (command != cmdBoard) {
      CDirector::DoCommand(command);
      return;
    }
    board->flipped = !board->flipped;
    board->Refresh();
  }
  void UpdateMenus() override {
    CDirector::UpdateMenus();
    gBartender->EnableCmd(cmdBoard);
  }
};
REGISTER_CLASS(DemoDocument, CDirector);

// Quits the application once its time is up.
class DeadlineChore : public CChore {
  DECLARE_CLASS(DeadlineChore)

 public:
  uint32_t deadline;
  void Perform(int32_t* maxSleep) override {
    int32_t left = int32_t(deadline - TickCount());
    if (left > 0) {
      *maxSleep = std::min(*maxSleep, left);
      return;
    }
    gApplication->Quit();
  }
};
REGISTER_CLASS(DeadlineChore, CChore);

class DemoApp : public CApplication {
  DECLARE_CLASS(DemoApp)

 public:
  int windows;

  void CreateDocument() override {
    auto* doc = new DemoDocument;
    doc->IDemoDocument(this);
    gDecorator->StaggerWindow(doc->GetWindow());
    std::printf("window %d\n", ++windows);
    std::fflush(stdout);
  }
  void DoCommand(int32_t command) override {
    CWindow* top = gDesktop->GetTopWindow();
    if (command == cmdCentre && top)
      gDecorator->CenterWindow(top);
    else
      CApplication::DoCommand(command);
  }
  void UpdateMenus() override {
    CApplication::UpdateMenus();
    if (gDesktop->GetTopWindow()) gBartender->EnableCmd(cmdCentre);
  }
  Boolean Quit() override {
    Boolean quit = CApplication::Quit();
    if (quit) std::puts("quit");
    return quit;
  }
};
REGISTER_CLASS(DemoApp, CApplication);

// The middle of the File menu's title and of its New item, global.
void NewItemPlaces(Point* title, Point* item) {
  MenuPort port;
  Rect r = TitleRect(1);
  *title = Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  MenuLayout layout = LayOutMenu(gBartender->FindMacMenu(kFileMenu), Point{kMenuBarHeight, r.left});
  const Rect& i = layout.items[kNewItem - 1];
  *item = Point{int16_t((i.top + i.bottom) / 2), int16_t((i.left + i.right) / 2)};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: framework-demo [--choose-new] [--quit-after-ticks N]\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<SdlHost> sdl = SdlHost::Open(kScreenWidth, kScreenHeight, kHostTitle, &error);
  if (!sdl) {
    std::fprintf(stderr, "framework-demo: %s\n", error.c_str());
    return 1;
  }
  PressingHost pressing(*sdl);
  SetHost(&pressing);
  int status = 0;
  {
    DemoResources resources;
    if (!resources.Open(&error)) {
      std::fprintf(stderr, "framework-demo: %s\n", error.c_str());
      status = 1;
    } else {
      auto* app = new DemoApp;
      DeadlineChore* deadline = nullptr;
      TRY {
        app->IApplication(10, 30000, 25000, 20000);
        // The open-application event makes the first window.
        FailOSErr(AEPostLaunchEvent(0, nullptr));
        AEQuitOnTermination(true);
        if (options.quitAfterTicks) {
          deadline = new DeadlineChore;
          deadline->deadline = TickCount() + options.quitAfterTicks;
          app->AssignIdleChore(deadline);
        }
        if (options.chooseNew) {
          Point title, item;
          NewItemPlaces(&title, &item);
          pressing.Arm(title, item, TickCount() + 60);
        }
        app->Run();
        app->Exit();
      }
      CATCH(code) {
        FailureError();
        status = 1;
      }
      ENDTRY
      AEQuitOnTermination(false);
      if (deadline) {
        app->CancelIdleChore(deadline);
        deadline->Dispose();
      }
      app->Dispose();
    }
  }
  SetHost(nullptr);
  return status;
}
