// Typing a 50-character password with the typing hotkey on a private Xvfb: from the hotkey's key
// press (Ctrl+Alt+A sent through XTEST, grabbed by the hotkey module as in the program) to the last
// key arriving in another client's window, against the sum of the pauses between the keys
// (49 × 10 ms by default). Once with characters of the layout (letters, digits, shifted symbols),
// once with five characters the US layout lacks, which go through spare key codes.
#include "tabelle.h"

#include "hilfsprozesse.h"

#include "app/eintippen.h"
#include "dialoge/eintippfolge.h"
#include "gui/qtdialoge.h"
#include "gui/x11eintipper.h"
#include "gui/x11hotkey.h"
#include "passwortdatei/spalte.h"
#include "plattform/hotkey.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

using Uhr = std::chrono::steady_clock;

[[noreturn]] void abbrechen(const std::string& grund)
{
    std::fprintf(stderr, "bench_eintippen: %s\n", grund.c_str());
    std::exit(1);
}

// Another client's window with the focus, which notes when each key arrives.
class Empfaenger
{
public:
    // Connects to the server named by DISPLAY, which main sets to the private Xvfb before this
    // object is made. It creates and maps a window that listens only for key presses, then gives
    // it the input focus. Each round trip waits until the server has handled the requests before
    // it, so the window is mapped before the focus is set, and focused before any key is sent.
    Empfaenger()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            abbrechen("keine Verbindung zum X-Server");
        const xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_fenster = xcb_generate_id(m_c);
        const std::uint32_t maske = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_fenster, schirm->root, 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, schirm->root_visual, XCB_CW_EVENT_MASK, &maske);
        xcb_map_window(m_c, m_fenster);
        xcb_aux_sync();
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, m_fenster, XCB_CURRENT_TIME);
        xcb_aux_sync();
        // The modifier keysyms are turned into key codes once, so the reader thread can filter by
        // code alone. A keysym missing from the first column adds code 0.
        for (xcb_keysym_t symbol : {0xffe1u, 0xffe2u, 0xffe3u, 0xffe4u, 0xffe9u, 0xffeau, 0xfe03u})
            m_umschalter.insert(code(symbol));
        // This thread owns the reading side of the connection. It ends when xcb_wait_for_event
        // returns null, which happens once the destructor disconnects.
        m_leser = std::thread([this] {
            while (xcb_generic_event_t* e = xcb_wait_for_event(m_c)) {
                // The modifiers (the hotkey's Ctrl and Alt, the Shift of capitals) are no typed keys.
                if ((e->response_type & 0x7f) == XCB_KEY_PRESS &&
                    !m_umschalter.contains(reinterpret_cast<xcb_key_press_event_t*>(e)->detail)) {
                    // The time is stored as a raw tick count so that it fits in an atomic.
                    // letzte() rebuilds the time point from it on the main thread.
                    m_letzte.store(Uhr::now().time_since_epoch().count());
                    ++m_tasten;
                }
                std::free(e);
            }
        });
    }
    ~Empfaenger()
    {
        xcb_disconnect(m_c); // ends the reader's wait
        m_leser.join();
    }
    // Does a GetInputFocus round trip and frees its reply. Because the server answers requests in
    // order, the reply proves that every earlier request has been processed.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // The key code of a keysym in the first column of the mapping (0: none).
    std::uint8_t code(xcb_keysym_t symbol)
    {
        const xcb_setup_t* s = xcb_get_setup(m_c);
        xcb_get_keyboard_mapping_reply_t* k = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, s->min_keycode, std::uint8_t(s->max_keycode - s->min_keycode + 1)),
            nullptr);
        if (!k)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(k);
        std::uint8_t gefunden = 0;
        for (int i = 0; i <= s->max_keycode - s->min_keycode && !gefunden; ++i)
            if (syms[i * k->keysyms_per_keycode] == symbol)
                gefunden = std::uint8_t(s->min_keycode + i);
        std::free(k);
        return gefunden;
    }

    // Ctrl+Alt+A through XTEST, as the user presses it.
    void hotkeyDruecken()
    {
        // All three keys are pressed in order and then released in reverse, as a person holding
        // the chord would do. The grab then sees Ctrl and Alt already down when the a arrives.
        const std::uint8_t tasten[] = {code(0xffe3), code(0xffe9), code('a')}; // Control_L, Alt_L, a
        for (std::uint8_t t : tasten)
            xcb_test_fake_input(m_c, XCB_KEY_PRESS, t, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (int i = 2; i >= 0; --i)
            xcb_test_fake_input(m_c, XCB_KEY_RELEASE, tasten[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // Without the flush, the fake input could sit in the client's buffer and start the
        // measurement late.
        xcb_flush(m_c);
    }
    int tasten() const { return m_tasten.load(); }
    Uhr::time_point letzte() const { return Uhr::time_point(Uhr::duration(m_letzte.load())); }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_fenster = 0;
    std::thread m_leser;
    std::atomic<Uhr::rep> m_letzte{0};
    std::atomic<int> m_tasten{0};
    std::set<std::uint8_t> m_umschalter;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir ordner;
    // The last argument 0 keeps any ASAN_OPTIONS that the caller has already set.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const bench::XServer x = bench::xvfbStarten("640x480x24");
    if (x.anzeige.empty())
        abbrechen("Xvfb nicht gestartet oder ohne Anzeige (Paket xvfb)");
    setenv("DISPLAY", x.anzeige.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    int ergebnis = 0;
    {
        QApplication app(argc, argv);
        Empfaenger empfaenger;
        plattform::Einstellungen einstellungen(ordner.filePath(u"Tresoria.ini"_s));
        // The typing sequence for the name bench is the password placeholder alone, so exactly the
        // 50 password characters are typed.
        einstellungen.schreiben(u"Setup", dialoge::eintippfolgeSchluessel(u"bench"_s), u"{PASSWORT}"_s);
        plattform::QtDialoge dialoge;
        app::Eintippen eintippen(einstellungen, dialoge);
        gui::X11Eintipper eintipper;
        if (!eintipper.moeglich())
            abbrechen("kein XTEST");
        gui::X11Hotkeys x11;
        plattform::Hotkeys hotkeys(x11);
        passwortdatei::Zeile zeile;
        QString status;
        const int id = hotkeys.hotkeyRegistrieren(
            'A', 6, [&] { status = eintippen.eintippen(&eintipper, zeile, u"bench"_s, nullptr); });
        // A return value of 0 means the hotkey could not be grabbed.
        if (!id)
            abbrechen("Strg+Alt+A nicht zu greifen");

        const int runden = 7;
        // 50 keys have 49 pauses between them. The default delay of 10 ms gives the 490 ms named
        // in the output.
        const double pausen = 49.0 * dialoge::StandardTastenVerzoegerung;
        const auto messen = [&](const QString& passwort) {
            zeile[passwortdatei::Spalte::Passwort] = passwort;
            bench::Reihe zeiten, bezug;
            for (int r = 0; r < runden; ++r) {
                status.clear();
                const int vorher = empfaenger.tasten();
                const Uhr::time_point anfang = Uhr::now();
                empfaenger.hotkeyDruecken();
                QElapsedTimer grenze;
                grenze.start();
                // The loop waits until both the hotkey handler has returned a status and all 50
                // keys have arrived in the other window. The 10 s limit keeps a lost key from
                // hanging the benchmark.
                while ((status.isEmpty() || empfaenger.tasten() < vorher + 50) && grenze.elapsed() < 10000)
                    app.processEvents(QEventLoop::WaitForMoreEvents, 20);
                if (empfaenger.tasten() != vorher + 50 || status != app::Eintippen::eingetipptText(QString()))
                    abbrechen("nicht alles eingetippt: " + status.toStdString());
                // Each round is timed from just before the hotkey press to the arrival of the last
                // non-modifier key.
                zeiten.werte.push_back(std::chrono::duration<double, std::milli>(empfaenger.letzte() - anfang).count());
                bezug.werte.push_back(pausen);
            }
            return std::pair{zeiten, bezug};
        };
        const auto [belegung, bezug1] = messen(u"Abc1Def2Ghi3Jkl4Mno5Pqr6Stu7Vwx8Yza9Bcd0Efg!Hij$Kl"_s);
        bench::zeileDrucken(bench::verglichen("Eintippen, Hotkey bis letzte Taste", 50, -1, belegung,
                                              "Summe der Pausen (490 ms)", bezug1, 1.2));
        // This password is also 50 characters long. Its five characters outside the layout must go
        // through spare key codes.
        const auto [fremd, bezug2] = messen(u"Abc1Def2Ghi3Jkl4Mno5Pqr6Stu7Vwx8Yza9Bcd0ÄÖÜ€ßHij$K"_s);
        bench::zeileDrucken(bench::verglichen("… davon 5 Zeichen außerhalb der Belegung", 50, -1, fremd,
                                              "Summe der Pausen (490 ms)", bezug2, 0));
        hotkeys.hotkeyEntfernen(id);
    }
    // Xvfb is terminated and reaped only after every client connection above has closed.
    kill(x.pid, SIGTERM);
    waitpid(x.pid, nullptr, 0);
    return ergebnis;
}
