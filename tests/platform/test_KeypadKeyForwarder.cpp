/*
 * Checks two decisions about key events built by hand: whether KeypadKeyForwarder takes a key, and
 * which modifier bits and key text it hands on in AT-SPI's terms. Lock states exist only in the
 * native modifier bits, since Qt's own modifiers have no flag for them. Both tests therefore set
 * Qt's modifiers and the native bits separately. The functions under test are static, so no
 * forwarder object or running assistive program is needed.
 */
#include "platform/KeypadKeyForwarder.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// X's modifier bits: Lock (Caps Lock), Mod2 (Num Lock on usual keymaps),
// Mod4.
constexpr quint32 kLock = 1 << 1;
// The tests put Num Lock on this bit or on Mod4, because X keymaps are free to choose the bit.
constexpr quint32 kMod2 = 1 << 4;
constexpr quint32 kMod4 = 1 << 6;

// AT-SPI's: Shift 0, Shift Lock 1, Control 2, Alt 3, Num Lock 14.
constexpr int kShift = 1 << 0;
// Expected in the results when the native bits contain kLock, that is, when Caps Lock is on.
constexpr int kShiftLock = 1 << 1;
constexpr int kControl = 1 << 2;
constexpr int kAlt = 1 << 3;
constexpr int kNumLock = 1 << 14;

QKeyEvent Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, quint32 native, const QString &text = {})
{
    // The two zeros are the native scan code and native virtual key; only the native modifiers
    // carry information here.
    return QKeyEvent(type, key, modifiers, 0, 0, native, text);
}

TEST(KeypadKeyForwarder, TakesOnlyKeypadKeysPressedWithNumLockOn)
{
    const struct {
        const char *name;
        QKeyEvent event;
        // The bit that stands for Num Lock in this row, independent of the bits set in the event.
        // With kMod2 (16) set and a mask of kMod4 (64), 16 & 64 is 0, so Num Lock counts as off.
        quint32 numLockMask;
        bool taken;
    } cases[] = {
        {"keypad 1, Num Lock on", Key(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, kMod2, "1"), kMod2, true},
        {"its release", Key(QEvent::KeyRelease, Qt::Key_1, Qt::KeypadModifier, kMod2, "1"), kMod2, true},
        {"keypad Enter", Key(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, kMod2), kMod2, true},
        {"Num Lock on another bit", Key(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, kMod4, "1"), kMod4, true},
        // Orca's review commands, as Orca means them.
        {"keypad End, Num Lock off", Key(QEvent::KeyPress, Qt::Key_End, Qt::KeypadModifier, 0), kMod2, false},
        {"Mod2 set, Num Lock elsewhere", Key(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, kMod2, "1"), kMod4,
         false},
        {"number row 1", Key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, kMod2, "1"), kMod2, false},
        {"not a key press", Key(QEvent::ShortcutOverride, Qt::Key_1, Qt::KeypadModifier, kMod2, "1"), kMod2, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeypadKeyForwarder::Takes(c.event, c.numLockMask), c.taken) << c.name;
}

TEST(KeypadKeyForwarder, HandsKeysOverWithNumLockAndTheHeldModifiers)
{
    const struct {
        const char *name;
        QKeyEvent event;
        // A sum of AT-SPI bits: Num Lock with Shift and Control is 16384 + 1 + 4 = 16389.
        int modifiers;
        const char *text;
    } cases[] = {
        {"digit", Key(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, kMod2, "1"), kNumLock, "1"},
        {"with Shift and Control",
         Key(QEvent::KeyPress, Qt::Key_2, Qt::KeypadModifier | Qt::ShiftModifier | Qt::ControlModifier, kMod2, "2"),
         kNumLock | kShift | kControl, "2"},
        {"with Alt and Caps Lock", Key(QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier | Qt::AltModifier,
                                       kMod2 | kLock, "3"),
         kNumLock | kAlt | kShiftLock, "3"},
        {"Enter", Key(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, kMod2, "\r"), kNumLock, "Return"},
        {"End (Shift with Num Lock)", Key(QEvent::KeyPress, Qt::Key_End, Qt::KeypadModifier | Qt::ShiftModifier, kMod2),
         kNumLock | kShift, "KP_End"},
        {"5 without its digit", Key(QEvent::KeyPress, Qt::Key_Clear, Qt::KeypadModifier, kMod2), kNumLock,
         "KP_Begin"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KeypadKeyForwarder::AtSpiModifiers(c.event), c.modifiers) << c.name;
        // Digits pass on their own text, but Enter must become the key name "Return" although its
        // event carries "\r", and keys without text get a keypad key name.
        EXPECT_EQ(KeypadKeyForwarder::AtSpiKeyText(c.event), c.text) << c.name;
    }
}

} // namespace
} // namespace tarvik
