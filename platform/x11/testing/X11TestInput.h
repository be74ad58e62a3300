#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/NativeMonitor.h"

struct _XDisplay;

namespace platform {

// Real input on the X display through the XTest extension, on a connection of its own, as a
// user's would come: for the tests of the X11 back end only.
class X11TestInput {
 public:
  X11TestInput();
  ~X11TestInput();
  X11TestInput(const X11TestInput&) = delete;
  X11TestInput& operator=(const X11TestInput&) = delete;

  // False without a display or without XTest.
  bool IsAvailable() const { return display != nullptr; }
  // Screen coordinates.
  void MovePointer(int x, int y);
  // X button numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
  void Button(unsigned int button, bool press);
  // count clicks sent together and waited for once: the server stamps them within a millisecond,
  // as a user's double click, however long this process is kept from running between them.
  void Click(unsigned int button, int count = 1);
  // The key of the X key symbol of that name ("a", "Shift_L", "F1").
  void Key(const char* keySymName, bool press);
  // Waits until the server has done everything asked so far.
  void Sync();
  // As another client would: true when the pointer could be grabbed (nobody holds it); let go
  // at once.
  bool TryGrabPointer();
  // The window's parent as the server has it; 0 when it cannot tell.
  unsigned long QueryParent(unsigned long window);
  // The window's place in its parent and its size; false when it cannot tell.
  bool GetGeometry(unsigned long window, int& x, int& y, int& width, int& height);
  // The first child of the window that carries _XEMBED_INFO, with the property's version and flags,
  // as an embedding host finds it; 0 when none does.
  unsigned long FindEmbeddedChild(unsigned long parent, std::uint32_t& version, std::uint32_t& flags);
  // As an embedding host's toolkit does (GTK's socket): from now on the window's children asking
  // to be mapped, moved or sized only ask this client, and nothing is done until
  // AnswerChildRequests.
  void RedirectChildRequests(unsigned long parent);
  // Does what the children asked for so far, in order, as the host does once its own layout ran;
  // the number of requests done.
  int AnswerChildRequests();
  // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW); false
  // when the window does not take that request.
  bool RequestClose(unsigned long window);
  // Every window on the server below the root, of all clients together; -1 when it cannot tell.
  int CountWindows();
  // The targets the clipboard's owner offers, by name; empty when it gave none within 500 ms.
  std::vector<std::string> ReadClipboardTargets();
  // Takes the clipboard and for that long answers every request with nothing: a clipboard that
  // holds no text. Without answering, an owner that never replies.
  void HoldClipboardWithoutText(int milliseconds, bool answer);
  // Takes the clipboard, for ServeTextInPieces to answer its requests.
  void TakeClipboard();
  // Until stopped answers every text request with a transfer in pieces as the owner of a large
  // text does: announced as that many bytes, then a piece of 64 KiB of 'z' each time the requestor
  // asks for the next (by deleting the property), `pieces` of them, and after them the empty piece
  // that ends the transfer when it ends, else nothing more. Once stopped it takes what the server
  // had for it by then and gives the clipboard up; returns how often the requestor asked for a piece.
  int ServeTextInPieces(unsigned long announced, int pieces, bool ends, const std::atomic<bool>& stop);
  // Asks the clipboard's owner for its UTF-8 text and, when that comes in pieces, takes `pieces`
  // of them and walks away; the bytes taken, -1 when no transfer in pieces began within 500 ms.
  long ReadClipboardPieces(int pieces);
  // The drag-and-drop protocol version the window announces (XdndAware); 0 when it takes no drops.
  int GetDropVersion(unsigned long window);
  // Drags a text/uri-list to the window and drops it there, as a file manager would (only to a
  // window that announces drops); true when the window took it.
  bool DropFiles(unsigned long target, const std::string& uriList);
  // Splits the screen into the monitors given (areas and DPI; the first takes over the server's
  // output), as a user's RandR setting would; false when the server cannot. Undone on destruction
  // or by ClearMonitors.
  bool SetMonitors(const std::vector<NativeMonitor>& monitors);
  void ClearMonitors();

 private:
  _XDisplay* display = nullptr;
  unsigned long window = 0;
  std::vector<unsigned long> monitorNames;
};

}  // namespace platform
