// The run-status window on the X server: its layout against the template,
// the start, the normal end, Stop and Restart, the ends that must not offer
// Restart, close requests during a run, the priority buttons and the thread
// contract under load. Presses marked X go through the X server; states and
// texts are read from the widgets.
#include <cctype>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QCloseEvent>
#include <QFontMetrics>

#include "common/clock.h"
#include "common/errors.h"
#include "output/finish_run.h"
#include "qt_window_support.h"
#include "support/example_restart.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "window/run_status_display.h"

namespace tv {
namespace {

using namespace tv::testing;

// A moving case of our own for Stop and Restart (it may give way to a shared
// exact-continuation case): the seiche basin with its snapshot file, two
// time series and a refresh of the window every 0.01 day.
void write_moving_case() {
  HydroCase c = seiche();
  c.control.set(58, 1, 1, "ON").set(58, 1, 2, "1").set(58, 1, 3, "2");
  c.control.line(59, 1, "SNP DATE    60.0").line(60, 1, "SNP FREQ    0.01").line(61, 1, "SNP SEG        5      15");
  c.control.set(62, 1, 1, "ON").set(62, 1, 2, "1").line(63, 1, "SCR DATE    60.0").line(64, 1, "SCR FREQ    0.01");
  c.control.set(82, 1, 1, "ON").set(82, 1, 2, "1").set(82, 1, 3, "2");
  c.control.line(83, 1, "TSR DATE    60.0").line(84, 1, "TSR FREQ   0.002");
  c.control.line(85, 1, "TSR SEG        5      15").line(86, 1, "TSR LAYE       3       3");
  c.write();
}

// ---------------------------------------------------------------------------
// Layout

QRect rect_of(const ControlTemplate& c) {
  const PixelRect r = pixel_rect(c.x, c.y, c.width, c.height);
  return QRect(r.left, r.top, r.width, r.height);
}

TEST_F(WindowTest, LayoutFollowsTheTemplate) {
  window = BUILD_RUN_STATUS_WINDOW(&dialog);
  const DialogTemplate& t = RUN_STATUS_TEMPLATE();
  EXPECT_EQ(window->size(), QSize(755, 627));
  EXPECT_EQ(window->windowTitle().toStdString(), "TARNVALE V3.6 Run Status RZK");
  EXPECT_EQ(window->findChildren<QGroupBox*>().size(), 7);
  EXPECT_EQ(window->findChildren<QLabel*>().size(), 64);
  EXPECT_EQ(window->findChildren<QLineEdit*>().size(), 45);
  EXPECT_EQ(window->findChildren<QPushButton*>().size(), 10);
  EXPECT_EQ(window->findChildren<QProgressBar*>().size(), 1);
  ASSERT_EQ(t.controls.size(), 127u);

  // Each control where the table puts it, with its caption.
  const QList<QWidget*> children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), 127);
  std::vector<const ControlTemplate*> boxes;
  for (const ControlTemplate& c : t.controls)
    if (c.kind == ControlKind::group_box) boxes.push_back(&c);
  for (const ControlTemplate& c : t.controls) {
    const QRect r = rect_of(c);
    SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.id));
    if (c.id > 0) {
      QWidget* w = window->control(c.id);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->geometry(), r);
      if (auto* b = qobject_cast<QPushButton*>(w)) {
        EXPECT_EQ(b->text().toStdString(), c.caption);
        EXPECT_FALSE(b->autoDefault() || b->isDefault());
        EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
      }
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        EXPECT_TRUE(e->isReadOnly() && e->hasFrame());
        EXPECT_EQ(e->focusPolicy(), c.tab_stop ? Qt::StrongFocus : Qt::NoFocus);
        const bool centred = c.id == 1003 || c.id == 1038;
        const bool right = c.id == 1025 || c.id == 1026 || c.id == 1027 || c.id == 1049 || c.id == 1052;
        const Qt::Alignment h = e->alignment() & Qt::AlignHorizontal_Mask;
        EXPECT_EQ(h, centred ? Qt::AlignHCenter : right ? Qt::AlignRight : Qt::AlignLeft);
      }
    } else {
      bool found = false;
      for (QWidget* w : children) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        const bool here = w->geometry() == r && text.toStdString() == c.caption;
        found = found || here;
        // A label shows its whole text in its box, in the dialog's font.
        if (here && qobject_cast<QLabel*>(w)) {
          EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), r.width()) << "a label cut short, px";
        }
      }
      EXPECT_TRUE(found);
    }
    // Inside the dialog, and inside every group box that it reaches into,
    // but for the directory field that reaches 2 units into the Status box.
    EXPECT_TRUE(QRect(0, 0, 755, 627).contains(r));
    if (c.kind == ControlKind::group_box) continue;
    for (const ControlTemplate* b : boxes)
      if (rect_of(*b).intersects(r) && c.id != control::RUN_DIRECTORY_FIELD) {
        EXPECT_TRUE(rect_of(*b).contains(r)) << b->caption;
      }
    for (const ControlTemplate& o : t.controls)
      if (&o != &c && o.kind != ControlKind::group_box) {
        EXPECT_FALSE(rect_of(o).intersects(r)) << o.caption << o.id;
      }
  }
  // The directory field overlaps the Status box by 2 units and is drawn over
  // its frame.
  QWidget* directory = window->control(control::RUN_DIRECTORY_FIELD);
  QGroupBox* status_box = nullptr;
  for (QGroupBox* g : window->findChildren<QGroupBox*>())
    if (g->title() == "Status") status_box = g;
  ASSERT_NE(status_box, nullptr);
  EXPECT_EQ(directory->geometry().intersected(status_box->geometry()).height(),
            dialog_y_pixels(342) - dialog_y_pixels(340));
  EXPECT_GT(children.indexOf(directory), children.indexOf(status_box));
  // Each button's accelerator letter is its own, so that Alt and the letter
  // press that button and no other.
  std::string letters;
  for (const ControlTemplate& c : t.controls)
    if (c.kind == ControlKind::button) {
      const std::string caption = c.caption;
      const std::size_t amp = caption.find('&');
      ASSERT_NE(amp, std::string::npos) << caption;
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
      EXPECT_EQ(letters.find(letter), std::string::npos) << caption << " shares its letter";
      letters += letter;
    }
  auto* bar = qobject_cast<QProgressBar*>(window->control(control::PROGRESS));
  EXPECT_FALSE(bar->isTextVisible());
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
}

// ---------------------------------------------------------------------------
// Start and normal end, in the example case

TEST_F(WindowTest, StartShowsExecutingAndANormalEndOffersRunAndClose) {
  for (bool restart_file : {true, false}) {
    SCOPED_TRACE(restart_file ? "with rso.opt" : "without rso.opt");
    ScratchDir dir;
    copy_example(dir.path());
    // Any span shows the end: the example's first month.
    std::string control = read_file("tv_con.npt");
    example_span(control, 60.0, 91.0);
    write_file("tv_con.npt", control);
    if (restart_file) write_file("rso.opt", "a restart file the probe only opens\n");
    gate.reset(5);
    gate.install(run_operations());
    open();
    ASSERT_TRUE(pump_until([this] { return gate.reached.load(); }));
    EXPECT_EQ(widget_text(*window, control::STATUS).toStdString(), "Executing");
    EXPECT_TRUE(std::regex_match(widget_text(*window, control::START_TIME).toStdString(), clock_pattern()));
    EXPECT_EQ(run_buttons(*window), "-S--");
    for (int id : {control::IDLE, control::LOWEST, control::LOW, control::NORMAL, control::HIGH, control::HIGHEST})
      EXPECT_TRUE(widget_enabled(*window, id));
    if (!restart_file) {
      const std::string shot = screenshot(window.get(), "start");
      EXPECT_EQ(image_size(shot), "755x627");
    }
    gate.open = true;
    ASSERT_TRUE(wait_for_end());
    const std::string status = widget_text(*window, control::STATUS).toStdString();
    EXPECT_TRUE(std::regex_match(status, std::regex("Normal termination at [0-9]{2}:[0-9]{2}:[0-9]{2} on "
                                                    "[0-9]{2}/[0-9]{2}/[0-9]{2}")))
        << status;
    EXPECT_TRUE(std::regex_match(widget_text(*window, control::END_TIME).toStdString(), clock_pattern()));
    EXPECT_EQ(run_buttons(*window), "R--C");
    EXPECT_EQ(LAST_RUN_EXIT_STATUS.load(), 0);
    if (!restart_file) {
      EXPECT_EQ(image_size(screenshot(window.get(), "normal-end")), "755x627");
    }
    JOIN_MODEL_THREAD();
    window->close_modal();
    window.reset();
  }
}

// ---------------------------------------------------------------------------
// Stop, Restart and Run in one session

// The restarted run's files are those of the uninterrupted run. The run
// statistics' extremes of the active-cell count cover only the restarted
// run's own steps (the restart file does not carry them), so those two lines
// are left out of the snapshot's comparison.
void expect_like_uninterrupted(const std::filesystem::path& dir, std::map<std::string, std::string> whole) {
  std::map<std::string, std::string> files = comparable_files(dir, {"rso.opt"});
  auto without_cell_extremes = [](const std::string& s) {
    std::string kept, line;
    std::istringstream in(s);
    while (std::getline(in, line))
      if (line.find("active cells =") == std::string::npos) kept += line + "\n";
    return kept;
  };
  ASSERT_TRUE(files.count("snp1.npt") && whole.count("snp1.npt"));
  EXPECT_EQ(without_cell_extremes(files["snp1.npt"]), without_cell_extremes(whole["snp1.npt"]));
  files.erase("snp1.npt");
  whole.erase("snp1.npt");
  EXPECT_GE(files.size(), whole.size());
  EXPECT_EQ(files, whole);
  EXPECT_TRUE(files.count("tsr_1_seg5.opt") && files.count("tsr_2_seg15.opt"));
}

TEST_F(WindowTest, StopThenRestartEndLikeAnUninterruptedRunAndRunStartsAfresh) {
  std::map<std::string, std::string> uninterrupted;
  {
    ScratchDir dir;
    write_moving_case();
    ASSERT_TRUE(normal_termination(run_case_in_process()));
    uninterrupted = comparable_files(dir.path());
  }
  ScratchDir dir;
  write_moving_case();
  gate.reset(50);
  gate.install(run_operations());
  open();
  ASSERT_TRUE(pump_until([this] { return gate.reached.load(); }));
  x_click(window->control(control::STOP));
  EXPECT_EQ(run_buttons(*window), "----");
  gate.open = true;
  ASSERT_TRUE(wait_for_end());
  const std::string status = widget_text(*window, control::STATUS).toStdString();
  EXPECT_EQ(status.rfind("Execution stopped at ", 0), 0u) << status;
  EXPECT_TRUE(exists("rso.opt"));
  EXPECT_EQ(run_buttons(*window), "R-EC");
  screenshot(window.get(), "stopped");

  // Restart by its accelerator: the run continues from rso.opt to the end.
  run_operations() = default_run_operations();
  const QString start = widget_text(*window, control::START_TIME);
  x_key(window.get(), "alt+e");
  ASSERT_TRUE(pump_until([] { return RUN_WINDOW_STATE != RunWindowState::ended; }, 10.0));
  ASSERT_TRUE(wait_for_end());
  EXPECT_TRUE(normal_termination(widget_text(*window, control::STATUS).toStdString()));
  EXPECT_EQ(widget_text(*window, control::START_TIME), start);
  expect_like_uninterrupted(dir.path(), uninterrupted);

  // Run: a fresh start blanks the display fields but Start, Status and CPU.
  gate.reset(1);
  gate.install(run_operations());
  const QString cpu = widget_text(*window, control::CPU_TIME);
  fix_clock_for_tests(ClockReading{2027, 1, 2, 7, 8, 9, 0});
  x_click(window->control(control::RUN));
  ASSERT_TRUE(pump_until([this] { return gate.reached.load(); }));
  for (int id : {1003, 1002, 1013, 1014, 1017, 1005, 1007, 1000, 1001, 1016, 1015, 1008, 1039, 1009,
                 1049, 1010, 1018, 1020, 1019, 1022, 1021, 1023, 1024, 1026, 1029, 1012, 1011, 1028,
                 1034, 1033, 1032, 1030, 1031, 1035, 1037, 1027, 1046, 1058, 1055, 1047, 1056, 1054})
    EXPECT_EQ(widget_text(*window, id), "") << id;
  EXPECT_EQ(widget_text(*window, control::START_TIME), "07:08:09");
  EXPECT_EQ(widget_text(*window, control::CPU_TIME), cpu);
  gate.open = true;
  ASSERT_TRUE(wait_for_end());
  fix_clock_for_tests(std::nullopt);
  EXPECT_EQ(comparable_files(dir.path(), {"rso.opt"}), uninterrupted);  // a fresh run rewrites every file

  // Run once more after a normal end: the previous thread is joined first.
  run_operations() = default_run_operations();
  x_click(window->control(control::RUN));
  ASSERT_TRUE(wait_for_end());
  EXPECT_EQ(comparable_files(dir.path(), {"rso.opt"}), uninterrupted);
  EXPECT_EQ(DialogWindow::off_thread_updates.load(), 0);
}

// ---------------------------------------------------------------------------
// Ends that must not offer Restart

TEST_F(WindowTest, EndsThatMustNotOfferRestart) {
  enum Kind { error_with_stop, stop_during_finish, empty_directory };
  for (Kind kind : {error_with_stop, stop_during_finish, empty_directory}) {
    SCOPED_TRACE(kind);
    ScratchDir dir;
    if (kind != empty_directory) copy_example(dir.path());
    run_operations() = default_run_operations();
    std::atomic<bool> in_finish{false}, pressed{false};
    if (kind == error_with_stop) {
      // A fatal error in the step in which Stop is pressed.
      call_after(run_operations().adjust_active_grid, [] {
        if (NIT == 10) {
          STOP_REQUESTED = true;
          model_error("a fatal error of the test");
          ERROR_STOP = true;
          STATUS_TEXT = "Runtime error - see tv.err";
        }
      });
    }
    if (kind == stop_during_finish) {
      run_operations().finish_run = [&] {
        in_finish = true;
        while (!pressed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FINISH_RUN();
      };
    }
    open();
    if (kind == stop_during_finish) {
      ASSERT_TRUE(pump_until([&] { return in_finish.load(); }));
      auto* stop = qobject_cast<QPushButton*>(window->control(control::STOP));
      ASSERT_TRUE(stop->isEnabled());
      stop->click();
      EXPECT_FALSE(stop->isEnabled());
      pressed = true;
    }
    ASSERT_TRUE(wait_for_end());
    const std::string status = widget_text(*window, control::STATUS).toStdString();
    EXPECT_EQ(run_buttons(*window), "R--C");
    EXPECT_FALSE(exists("rso.opt"));
    if (kind == error_with_stop) {
      EXPECT_EQ(status, "Runtime error - see tv.err");
      EXPECT_TRUE(exists("tv.err"));
      EXPECT_NE(LAST_RUN_EXIT_STATUS.load(), 0);
    }
    if (kind == stop_during_finish) {
      EXPECT_TRUE(normal_termination(status)) << status;
      EXPECT_EQ(LAST_RUN_EXIT_STATUS.load(), 0);
    }
    if (kind == empty_directory) {
      EXPECT_EQ(status, "Could not open tv_con.npt");
      EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
      EXPECT_NE(LAST_RUN_EXIT_STATUS.load(), 0);
    }
    JOIN_MODEL_THREAD();
    window->close_modal();
    window.reset();
  }
}

// ---------------------------------------------------------------------------
// Close requests during a run

// The close request of a window manager, as the toolkit's platform layer
// hands it to the window (the close box and the system menu's Close). An X
// client message sent from the test straight to the window is passed over by
// the toolkit now and then once other windows have come and gone in the
// process, so the request is given to the platform window itself.
void send_window_manager_close(QWidget* w) {
  QCloseEvent* close = new QCloseEvent;
  QCoreApplication::postEvent(w->windowHandle(), close);
}

TEST_F(WindowTest, CloseDuringARunStopsItAndClosesAtItsEnd) {
  enum Kind { window_manager, escape, sigterm };
  for (Kind kind : {window_manager, escape, sigterm}) {
    SCOPED_TRACE(kind);
    ScratchDir dir;
    copy_example(dir.path());
    gate.reset(20);
    gate.install(run_operations());
    open();
    window->watch_termination_signals();
    ASSERT_TRUE(pump_until([this] { return gate.reached.load(); }));
    if (kind == window_manager) send_window_manager_close(window.get());
    if (kind == escape) x_key(window.get(), "Escape");
    if (kind == sigterm) kill(getpid(), SIGTERM);
    ASSERT_TRUE(pump_until([] { return STOP_REQUESTED.load(); }, 10.0))
        << "state " << static_cast<int>(RUN_WINDOW_STATE) << ", ended " << window->has_ended();
    EXPECT_FALSE(widget_enabled(*window, control::STOP));
    EXPECT_FALSE(window->has_ended());  // the window stays until the run's end
    gate.open = true;
    ASSERT_TRUE(pump_until([this] { return window->has_ended(); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(exists("rso.opt"));
    EXPECT_NE(read_file("snp.opt").find("Execution stopped at "), std::string::npos);
    EXPECT_NE(read_file("snp.opt").find("Total CPU runtime"), std::string::npos);
    EXPECT_FALSE(exists("tv.err"));
    EXPECT_FALSE(exists("tv.wrn"));
    EXPECT_EQ(LAST_RUN_EXIT_STATUS.load(), 0);
    JOIN_MODEL_THREAD();
    window->close_modal();
    window.reset();
  }
}

// A run that never ends: the second close request ends the process at once,
// with a line on standard error and a non-zero status (no abort, no core).
TEST(WindowDeathTest, ASecondCloseDuringARunEndsTheProgramAtOnce) {
  // Death tests run before the others: forked here, the child is the first
  // in this process to open the display.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        window_app();
        fedisableexcept(FE_ALL_EXCEPT);
        ScratchDir dir;
        write_file("tv_con.npt", "scripted\n");
        RunOperations& ops = run_operations();
        ops.read_input = [] { for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
        Dialog d;
        std::unique_ptr<DialogWindow> w = BUILD_RUN_STATUS_WINDOW(&d);
        w->open_modal();
        pump_for(200);
        w->close();
        pump_for(200);
        if (!STOP_REQUESTED.load()) std::_Exit(5);
        w->close();
        std::_Exit(6);
      },
      ::testing::ExitedWithCode(3), "closed again during the run");
}

// ---------------------------------------------------------------------------
// Priority

TEST_F(WindowTest, PriorityButtonsSetTheModelThreadsScheduling) {
  ScratchDir dir;
  copy_example(dir.path());
  gate.reset(3);
  gate.install(run_operations());
  open();
  ASSERT_TRUE(pump_until([this] { return gate.reached.load(); }));
  const pid_t model = MODEL_THREAD_HANDLE.kernel_id.load();
  ASSERT_GT(model, 0);
  auto disabled_priorities = [this] {
    std::string s;
    for (int id : {control::IDLE, control::LOWEST, control::LOW, control::NORMAL, control::HIGH, control::HIGHEST})
      if (!widget_enabled(*window, id)) s += std::to_string(id) + " ";
    return s;
  };
  // Each button of a pair by its own accelerator.
  const std::pair<const char*, const char*> keys[] = {
      {"alt+g", "1048 "}, {"alt+h", "1045 "}, {"alt+l", "1043 "}, {"alt+w", "1044 "}};
  for (const auto& [key, disabled] : keys) {
    SCOPED_TRACE(key);
    x_key(window.get(), key);
    // A named capture: clang 14 cannot capture a structured binding.
    EXPECT_TRUE(pump_until([&, &wanted = disabled] { return disabled_priorities() == wanted; }, 5.0))
        << disabled_priorities();
  }
  x_click(window->control(control::HIGH));
  x_click(window->control(control::LOWEST));
  EXPECT_EQ(disabled_priorities(), "1044 ");
  errno = 0;
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(model)), 10);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 0);
  EXPECT_EQ(sched_getscheduler(model), SCHED_OTHER);
  x_click(window->control(control::IDLE));
  EXPECT_EQ(sched_getscheduler(model), SCHED_IDLE);
  EXPECT_EQ(sched_getscheduler(gettid()), SCHED_OTHER);
  // After Stop the handle is forgotten: a press only moves the disabled button.
  x_click(window->control(control::STOP));
  x_click(window->control(control::HIGHEST));
  EXPECT_EQ(disabled_priorities(), "1048 ");
  EXPECT_EQ(sched_getscheduler(model), SCHED_IDLE);
  gate.open = true;
  ASSERT_TRUE(wait_for_end());
}

// ---------------------------------------------------------------------------
// Thread contract under load

TEST_F(WindowTest, RefreshesInATightLoopWhilePriorityButtonsArePressed) {
  ScratchDir dir;
  copy_example(dir.path());
  std::atomic<int> mismatches{0};
  std::atomic<bool> refreshing{false};
  constexpr int refreshes = 3000;
  DialogWindow* w = nullptr;
  run_operations().update_status = [&](Dialog* d) {
    if (refreshing.exchange(true)) return;  // one burst, at the first refresh
    for (int n = 1; n <= refreshes; ++n) {
      const std::string text = std::to_string(n);
      set_control_text(d, 1039, text);
      set_progress_position(d, n % 101);
      // Read back on the window thread: the widget holds the text already.
      QString shown;
      QMetaObject::invokeMethod(
          w, [&] { shown = widget_text(*w, 1039); }, Qt::BlockingQueuedConnection);
      if (shown.toStdString() != text) mismatches.fetch_add(1);
    }
    UPDATE_STATUS(d);
  };
  window = BUILD_RUN_STATUS_WINDOW(&dialog);
  w = window.get();
  window->open_modal();
  int presses = 0;
  const int ids[] = {control::HIGH, control::LOW, control::NORMAL, control::LOWEST};
  ASSERT_TRUE(pump_until(
      [&] {
        qobject_cast<QPushButton*>(window->control(ids[presses % 4]))->click();
        ++presses;
        return !run_under_way();
      },
      300.0));
  EXPECT_TRUE(refreshing.load());
  EXPECT_GT(presses, 10);
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(DialogWindow::off_thread_updates.load(), 0);
  EXPECT_TRUE(normal_termination(widget_text(*window, control::STATUS).toStdString()));
  EXPECT_EQ(widget_text(*window, 1039).toStdString(), control_text(&dialog, 1039));
}

}  // namespace
}  // namespace tv
