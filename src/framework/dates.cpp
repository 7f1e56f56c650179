// Dates typed on screen: S2J turns a six-digit MMDDYY entry (or a
// four-digit MMDD, the year chosen nearest today) into a day number, J2S
// turns a day number back into the entry.  Years are worked with in four
// digits; two digits stand for the year within 50 years before and 49
// after today, so entries on either side of a century's end work.  A
// 16-bit date variable holds the day number less DATEBASE.
#include <cstdlib>

#include "framework/date_entry.h"
#include "framework/framework_core.h"
#include "runtime/calendar.h"
#include "runtime/key_codes.h"
#include "runtime/memory_services.h"

namespace framework {

int fullYear(int twoDigits, int thisYear) {
    const int first = thisYear - 50;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

int nearestYear(int month, int day, rt::CivilDate today) {
    const int32_t now = rt::dayNumber(today);
    auto distance = [&](int year) {
        const int32_t n = rt::dayNumber(year, month, day);
        return n == 0 ? INT32_MAX : std::abs(n - now);
    };
    int year = today.year - 1;
    for (int i = 0; i < 2; ++i)
        if (distance(year + 1) <= distance(year)) ++year;
    return year;
}

int32_t entryDay(int64_t entry, rt::CivilDate today) {
    if (entry <= 0 || entry > 999999) return 0;
    const int month = int(entry / 10000), day = int(entry / 100 % 100);
    return rt::dayNumber(fullYear(int(entry % 100), today.year), month, day);
}

int64_t dayEntry(int32_t dayNumber) {
    const rt::CivilDate c = rt::dateOf(dayNumber);
    if (c.year == 0) return 0;
    return int64_t(c.month) * 10000 + c.day * 100 + c.year % 100;
}

namespace {

using bind::Activation;
using bind::Kind;

// A date variable that cannot hold 65536 keeps the day number less
// DATEBASE.
bool isShortDate(const bind::VarRef& v) { return v.kind == Kind::Byte || v.kind == Kind::Short; }

void s2j(Framework& fw, Activation& a) {
    GlobalViews g = fw.g();
    const bind::VarRef date = a.ref(1);
    const int key = g.mouse.KEY;
    if (key == rt::key::KeypadPlus || key == rt::key::KeypadMinus) {
        a.set(1, bind::Value(a.get(1).asInteger() + (key == rt::key::KeypadPlus ? 1 : -1)));
        return;
    }
    int64_t entry = a.get(2).asInteger();
    if (entry == 0) {
        a.set(1, bind::Value(int64_t(0)));
        return;
    }
    const rt::CivilDate today = rt::dateOf(rt::today(fw.rt().machine()));
    if (entry < 10000) {
        entry = entry * 100 + nearestYear(int(entry / 100), int(entry % 100), today) % 100;
        a.set(2, bind::Value(entry));
        fw.stack().display();
    }
    int64_t n = entryDay(entry, today);
    if (n != 0 && isShortDate(date)) {
        n -= g.own.DATEBASE;
        // A day the variable cannot hold is no date rather than a wrapped one.
        const int64_t low = date.kind == Kind::Byte ? 0 : INT16_MIN, high = date.kind == Kind::Byte ? 255 : INT16_MAX;
        if (n < low || n > high || n == 0) n = 0;
    }
    a.set(1, bind::Value(n));
}

void j2s(Framework& fw, Activation& a) {
    const bind::VarRef date = a.ref(3);
    int64_t n = a.get(3).asInteger();
    if (n != 0 && isShortDate(date)) n += fw.g().own.DATEBASE;
    a.set(1, bind::Value(n == 0 ? int64_t(0) : dayEntry(int32_t(n))));
    if (a.passed(2)) fw.stack().display(a.shortInt(2));
}

}  // namespace

void registerDates(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    code.procedure("J2S", {bind::anyKind(), bind::byValue(Kind::Short), bind::anyKind()},
                   [fw](Activation& a) { j2s(*fw, a); });
    code.procedure("S2J", {bind::anyKind(), bind::anyKind()}, [fw](Activation& a) { s2j(*fw, a); });
}

}  // namespace framework
