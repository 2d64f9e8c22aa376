// The run-status dialog drawn with Qt 6 Widgets from the template table, and
// the hand-over of the model thread's control updates to the window thread.
#include "window/qt/dialog_window.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QThread>
#include <QEventLoop>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tv {

// Counts apply_ calls that ran on a foreign thread. It stays 0 as long as every update goes
// through on_window_thread, and it is shared by all windows of the process.
std::atomic<int> DialogWindow::off_thread_updates{0};

namespace {

// Read end first, write end second; -1 in the read end means that no pipe has been made yet.
int signal_pipe[2] = {-1, -1};
std::atomic<bool> termination_signal{false};

// A signal handler may do very little, so this one sets a flag and writes a byte. The flag is set
// first, so that whoever is woken by the byte finds it. If the pipe is full the byte is lost, but
// those already in it still wake the loop.
extern "C" void on_termination_signal(int) {
  termination_signal.store(true);
  const char byte = 1;
  // Only wakes the event loop; the window thread does the rest.
  ssize_t written = write(signal_pipe[1], &byte, 1);
  (void)written;
}

Qt::Alignment alignment_of(TextAlign a) {
  switch (a) {
    case TextAlign::right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::centred:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlign::left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// Builds the widgets first and sets the hooks last, so that no update can arrive before its
// control exists. The dialog must outlive the window, whose destructor writes to it.
DialogWindow::DialogWindow(Dialog* dialog, const DialogTemplate& t)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialog_(dialog) {
  setWindowTitle(QString::fromUtf8(t.caption));
  QFont font(QString::fromUtf8(t.font_family));
  font.setPixelSize(t.font_pixels);
  setFont(font);
  const PixelRect size = pixel_rect(0, 0, t.width, t.height);
  setFixedSize(size.width, size.height);

  std::vector<QWidget*> group_boxes;
  for (const ControlTemplate& c : t.controls) {
    const PixelRect r = pixel_rect(c.x, c.y, c.width, c.height);
    QWidget* w = nullptr;
    const QString caption = QString::fromUtf8(c.caption);
    switch (c.kind) {
      case ControlKind::group_box: {
        auto* g = new QGroupBox(caption, this);
        group_boxes.push_back(g);
        w = g;
        break;
      }
      case ControlKind::label: {
        auto* l = new QLabel(caption, this);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignLeft | (c.vertically_centred ? Qt::AlignVCenter : Qt::AlignTop));
        w = l;
        break;
      }
      case ControlKind::field: {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setFrame(true);
        e->setAlignment(alignment_of(c.align));
        e->setFocusPolicy(c.tab_stop ? Qt::StrongFocus : Qt::NoFocus);
        e->setTextMargins(0, 0, 0, 0);
        w = e;
        break;
      }
      case ControlKind::button: {
        auto* b = new QPushButton(caption, this);
        // No default button: Enter acts only on the button with the focus.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        // The id is copied into the connection and the callback is looked up at the press, so
        // callbacks may be registered after construction.
        const int id = c.id;
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { button_pressed(id); });
        w = b;
        break;
      }
      case ControlKind::progress_bar: {
        auto* p = new QProgressBar(this);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        w = p;
        break;
      }
    }
    if (c.kind == ControlKind::label || c.kind == ControlKind::group_box) w->setFocusPolicy(Qt::NoFocus);
    // Fixed boxes: a text longer than its box is clipped, never widened.
    w->setGeometry(r.left, r.top, r.width, r.height);
    w->setMinimumSize(0, 0);
    // Labels and group boxes carry -1 and so cannot be reached by an update.
    if (c.id > 0) {
      w->setObjectName(QString::number(c.id));
      controls_[c.id] = w;
    }
  }
  // The frames stay behind the controls they hold.
  for (QWidget* g : group_boxes) g->lower();

  dialog_->on_text = [this](int id, const std::string& text) {
    const QString s = QString::fromStdString(text);
    on_window_thread([this, id, s] { apply_text(id, s); });
  };
  dialog_->on_enable = [this](int id, bool enabled) {
    on_window_thread([this, id, enabled] { apply_enabled(id, enabled); });
  };
  dialog_->on_progress = [this](int position) {
    on_window_thread([this, position] { apply_progress(position); });
  };
  dialog_->on_run_end = [this] { on_window_thread([this] { run_end_arrived(); }); };
}

// The hooks capture this window and must not outlive it. They are cleared without the dialog's
// mutex, so the model thread must have ended by now.
DialogWindow::~DialogWindow() {
  dialog_->on_text = nullptr;
  dialog_->on_enable = nullptr;
  dialog_->on_progress = nullptr;
  dialog_->on_run_end = nullptr;
}

// The calling thread waits until the update is done, which keeps updates in order. The window
// thread must therefore keep its event loop turning while the model runs: if it waited for the
// model thread instead, both would stand still.
void DialogWindow::on_window_thread(const std::function<void()>& update) {
  if (QThread::currentThread() == thread()) {
    // A blocking hand-over to the window thread itself would never return.
    update();
    return;
  }
  // Capturing by reference holds because the caller's frame stays alive during the blocking call.
  QMetaObject::invokeMethod(this, [&update] { update(); }, Qt::BlockingQueuedConnection);
}

void DialogWindow::apply_text(int id, const QString& text) {
  if (QThread::currentThread() != thread()) off_thread_updates.fetch_add(1);
  // The cast yields null for an unknown id and for a control that is not a field, and the text is
  // then dropped.
  if (auto* e = qobject_cast<QLineEdit*>(control(id))) {
    e->setText(text);
    e->setCursorPosition(0);  // a long list shows its start
  }
}

void DialogWindow::apply_enabled(int id, bool enabled) {
  if (QThread::currentThread() != thread()) off_thread_updates.fetch_add(1);
  if (QWidget* w = control(id)) w->setEnabled(enabled);
}

void DialogWindow::apply_progress(int position) {
  if (QThread::currentThread() != thread()) off_thread_updates.fetch_add(1);
  if (auto* p = qobject_cast<QProgressBar*>(control(control::PROGRESS))) p->setValue(position);
}

QWidget* DialogWindow::control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void DialogWindow::register_callback(int id, DialogCallback callback) { callbacks_[id] = std::move(callback); }

void DialogWindow::button_pressed(int id) {
  auto it = callbacks_.find(id);
  // A button without a callback closes the dialog at once, without the checks of close_request.
  if (it == callbacks_.end()) {
    end_dialog();
    return;
  }
  it->second(dialog_, id, Notification::pressed);
}

void DialogWindow::open_modal() {
  // The presets are in place: the dialog's callback runs before the window
  // is first shown, so that its first effects are what the user first sees.
  auto it = callbacks_.find(control::DIALOG);
  if (it != callbacks_.end()) it->second(dialog_, control::DIALOG, Notification::initialised);
  // The callback may already have ended the dialog; showing it now would bring it back.
  if (!ended_) show();
}

void DialogWindow::close_modal() {
  auto it = callbacks_.find(control::DIALOG);
  if (it != callbacks_.end()) it->second(dialog_, control::DIALOG, Notification::destroyed);
}

int DialogWindow::run_modal() {
  open_modal();
  // If the dialog ended in open_modal, its finished signal has already gone and the loop would
  // never quit.
  if (!ended_) {
    QEventLoop loop;
    QObject::connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  close_modal();
  return 0;
}

void DialogWindow::end_dialog() {
  ended_ = true;
  // Set before done, so that a close event from here on is accepted and not turned into another
  // request.
  allow_close_ = true;
  done(0);
}

// The window's close button, Escape and a termination signal all end up here. With no run under
// way the dialog ends at once; during a run the first request waits for the end of the run and a
// second one ends the process with code 3.
void DialogWindow::close_request() {
  const bool under_way = RUN_WINDOW_STATE == RunWindowState::running || RUN_WINDOW_STATE == RunWindowState::stopping;
  if (!under_way) {
    end_dialog();
    return;
  }
  if (close_pending_) {
    // Leaving main with the model thread running would be undefined: end the
    // process here, without static destructors.
    std::fputs("tarnvale-window: closed again during the run; the run ends without its end of run\n", stderr);
    std::_Exit(3);
  }
  // The first close request during a run is a Stop: the window stays until
  // the run's end (rso.opt, the closing lines, tv.wrn and tv.err settled).
  close_pending_ = true;
  // In the stopping state a Stop has already been given, so the request only waits.
  if (RUN_WINDOW_STATE == RunWindowState::running) {
    auto it = callbacks_.find(control::STOP);
    if (it != callbacks_.end()) it->second(dialog_, control::STOP, Notification::pressed);
  }
}

// Runs on the window thread through the on_run_end hook. The run state is settled first, then a
// close request kept from the run is carried out.
void DialogWindow::run_end_arrived() {
  RUN_END_REACHED();
  if (close_pending_) {
    close_pending_ = false;
    end_dialog();
  }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  if (allow_close_) {
    event->accept();
    return;
  }
  event->ignore();
  close_request();
}

// QDialog calls this for Escape and would hide the window; going through close_request keeps it
// open during a run.
void DialogWindow::reject() { close_request(); }

// Can be called before a window exists: a signal that comes early leaves its flag and byte waiting
// for the notifier. A second call does nothing, and if the pipe cannot be made the signals keep
// their former handling.
void INSTALL_TERMINATION_HANDLER() {
  if (signal_pipe[0] >= 0) return;
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = on_termination_signal;
  sigemptyset(&sa.sa_mask);
  // System calls interrupted by the signal are resumed where the system allows it, so they need
  // not fail with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// Looks without clearing; the notifier's exchange is what takes the flag back.
bool TERMINATION_SIGNAL_ARRIVED() { return termination_signal.load(); }

void DialogWindow::watch_termination_signals() {
  INSTALL_TERMINATION_HANDLER();
  if (signal_pipe[0] < 0) return;
  signal_notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
  QObject::connect(signal_notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[16];
    // Empties the pipe, or the notifier would fire again at once. The loop ends because the
    // non-blocking read fails on an empty pipe. Several signals that arrive before this runs count
    // as one close request.
    while (read(signal_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (termination_signal.exchange(false)) close_request();
  });
}

DisplayProbe::DisplayProbe() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && std::string_view(platform) != "xcb") {
    available_ = true;  // another platform plugin finds its own display
    return;
  }
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  connection_ = c;
  // xcb_connect returns an object even when it fails, so the error check decides. The connection
  // stays open until the destructor, which releases a failed one too.
  available_ = c && xcb_connection_has_error(c) == 0;
}

DisplayProbe::~DisplayProbe() {
  if (connection_) xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
}

}  // namespace tv
