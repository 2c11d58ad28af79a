// state_dump.cpp -- the state as JSON: my, scalars, items, pools, effects, controls, dialog,
// and the media: the music playing and the sounds started since the previous dump.
#include <cstdio>
#include <string>

#include "core/state_fields.hpp"
#include "ui/bindings.hpp"
#include "ui/key_names.hpp"
#include "ui/scenario.hpp"
#include "ui/screens/options_screen.hpp"

namespace karnea {

namespace {

// Writes a front end's state as one line of JSON. DumpState runs the section writers in a fixed
// order over a single Json, which gathers the text in a string. Json places the commas but does
// not check the nesting, so each writer must pair its Open and Close and give a Key before every
// value inside an object. Sections with nothing to show still write their key, with null or an
// empty list, so a reader finds the same top-level keys in each dump.
class Json {
public:
    std::string out;

    void Text(std::string_view s) {
        out += '"';
        for (const char ch : s) {
            // Where char is signed, the bytes of UTF-8 text from 0x80 up are negative and would
            // pass the test for control characters below; as unsigned they go through unchanged.
            const auto u = static_cast<unsigned char>(ch);
            switch (ch) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\r': out += "\\r"; break;
                case '\n': out += "\\n"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (u < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", u);
                        out += buf;
                    } else {
                        out += ch;
                    }
            }
        }
        out += '"';
    }
    void Key(std::string_view k) {
        Comma();
        Text(k);
        out += ':';
        // Keeps the value from getting a comma after the colon: Key("x"), Int(3), Key("y") gives
        // "x":3,"y": in the text.
        fresh_ = true;
    }
    void Int(long long v) {
        Comma();
        out += std::to_string(v);
    }
    void Bool(bool b) {
        Comma();
        out += b ? "true" : "false";
    }
    void String(std::string_view s) {
        Comma();
        Text(s);
    }
    void Null() {
        Comma();
        out += "null";
    }
    void Open(char bracket) {
        Comma();
        out += bracket;
        fresh_ = true;
    }
    void Close(char bracket) {
        out += bracket;
        // The closed object or list is itself an element of the one around it, so what follows
        // needs a comma, even when it was empty.
        fresh_ = false;
    }

private:
    void Comma() {
        if (!fresh_) out += ',';
        fresh_ = false;
    }
    // True when the next element needs no comma before it. One flag serves every depth, since Open
    // sets it and Close clears it.
    bool fresh_ = true;
};

void Field(Json& j, const NamedField& f) {
    j.Key(f.name);
    // The key is already written, so a new field type needs a case here, or the key would stand
    // without a value.
    switch (f.type) {
        case NamedField::Type::kInt: j.Int(f.as_int()); break;
        case NamedField::Type::kBool: j.Bool(f.as_bool()); break;
        case NamedField::Type::kText: j.String(f.as_text()); break;
    }
}

void DumpPools(Json& j, GameState& st) {
    j.Key("pools");
    j.Open('{');
    for (const PoolInfo& p : Pools()) {
        j.Key(p.name);
        j.Open('[');
        const Pool& pool = st.*(p.pool);
        // The last index is included.
        for (int i = 0; i <= p.last; ++i) {
            const te& rec = pool[i];
            // Empty records are left out, which is why each one written carries its index: its
            // place in the list no longer tells its place in the pool.
            if (rec.alive() == 0) continue;
            j.Open('{');
            j.Key("index");
            j.Int(i);
            j.Key("slots");
            j.Open('[');
            for (const i32 s : rec.slots) j.Int(s);
            j.Close(']');
            j.Close('}');
        }
        j.Close(']');
    }
    j.Close('}');
}

void Effects(Json& j, const GameState& st) {
    j.Key("effects");
    j.Open('[');
    for (int i = 0; i < kRingEntries; ++i) {
        // An age of zero marks an entry as not in use; the others keep their ring position in
        // "index".
        if (st.fx.fx_age[i] == 0) continue;
        j.Open('{');
        j.Key("index");
        j.Int(i);
        j.Key("fx_age");
        j.Int(st.fx.fx_age[i]);
        j.Key("fx_x");
        j.Int(st.fx.fx_x[i]);
        j.Key("fx_y");
        j.Int(st.fx.fx_y[i]);
        j.Key("fx_kind");
        j.Int(st.fx.fx_kind[i]);
        j.Key("fx_text");
        j.String(st.fx.fx_text[i]);
        j.Close('}');
    }
    j.Close(']');
}

void Controls(Json& j, const Screen& s) {
    j.Key("controls");
    j.Open('{');
    for (int i = 0; i < kControlCount; ++i) {
        // The cast relies on the Ctl values running from 0 without gaps. Hidden controls are
        // written too, and the names must differ, since they become the keys of one object.
        const Control& c = s[static_cast<Ctl>(i)];
        j.Key(c.name);
        j.Open('{');
        j.Key("visible");
        j.Bool(c.visible);
        j.Key("text");
        j.String(c.text);
        j.Key("box");
        j.Open('[');
        // Left, top, width and height: a size, not the right and bottom edges a ScreenBox has.
        for (const int v : {c.left, c.top, c.width, c.height}) j.Int(v);
        j.Close(']');
        j.Close('}');
    }
    j.Close('}');
    j.Key("gauges");
    j.Open('{');
    // These three are among the controls above as well; here they add their range and position.
    for (const Ctl id : {Ctl::combo_gauge, Ctl::lv_bonus_gauge, Ctl::lv_gauge}) {
        const Control& g = s[id];
        j.Key(g.name);
        j.Open('{');
        j.Key("min");
        j.Int(g.min);
        j.Key("max");
        j.Int(g.max);
        j.Key("position");
        j.Int(g.position);
        j.Close('}');
    }
    j.Close('}');
}

void Dialog(Json& j, const FrontEnd& fe) {
    j.Key("dialog");
    // The box is only looked at, so a dump does not answer or close it.
    const MessageBox* box = fe.OpenMessage();
    if (box == nullptr) {
        j.Null();
        return;
    }
    j.Open('{');
    j.Key("text");
    j.String(box->text);
    j.Key("buttons");
    j.Open('[');
    for (const std::string& label : ButtonLabels(box->buttons)) j.String(label);
    j.Close(']');
    j.Close('}');
}

// The keys and controller button of every action, as the window takes them now.
void BindingsInForceDump(Json& j) {
    j.Key("bindings");
    j.Open('{');
    for (const Binding& b : BindingsInForce().all()) {
        j.Key(b.name());
        j.Open('{');
        j.Key("keys");
        j.Open('[');
        for (const int key : b.keys) {
            // Zero marks an unused key place; an action with no keys gives an empty list.
            if (key != 0) j.String(KeyName(key));
        }
        j.Close(']');
        j.Key("pad");
        if (b.button == kNoButton) {
            j.Null();
        } else {
            j.String(ButtonName(b.button));
        }
        j.Close('}');
    }
    j.Close('}');
}

// The options screen when it is open: its page, the chosen row and cell, what it waits for,
// its message, and the values it shows.
void OptionsDump(Json& j, FrontEnd& fe) {
    j.Key("options");
    const OptionsScreen* o = OptionsScreen::Find(fe);
    if (o == nullptr) {
        j.Null();
        return;
    }
    j.Open('{');
    j.Key("page");
    j.String(o->page() == OptionsScreen::Page::kMain ? "main" : "bindings");
    j.Key("row");
    j.String(o->RowName());
    j.Key("cell");
    // An empty cell name means no cell is chosen, written as null so that it differs from a name.
    if (o->CellName().empty()) {
        j.Null();
    } else {
        j.String(o->CellName());
    }
    j.Key("waiting");
    // Each state has to write exactly one value after the key, so a new one needs its own case.
    switch (o->waiting()) {
        case OptionsScreen::Waiting::kNone: j.Null(); break;
        case OptionsScreen::Waiting::kKey: j.String("key"); break;
        case OptionsScreen::Waiting::kButton: j.String("button"); break;
    }
    j.Key("message");
    j.String(o->message());
    // Reached only with the options screen open; the front end must have an options host by then,
    // as the pointer is used unchecked.
    const OptionValues v = fe.options_host()->Values();
    j.Key("music");
    j.Int(v.music);
    j.Key("effects");
    j.Int(v.effects);
    j.Key("mute");
    j.Bool(v.muted);
    j.Key("scale");
    j.Int(v.scale);
    j.Key("fullscreen");
    j.Bool(v.fullscreen);
    j.Key("language");
    j.String(v.lang);
    j.Close('}');
}

// The music playing and the sounds started since the previous dump.
void MediaCalls(Json& j, MediaLog& log) {
    j.Key("music");
    if (log.music().empty()) {
        j.Null();
    } else {
        j.String(log.music());
    }
    j.Key("sounds");
    j.Open('[');
    // Taking the sounds removes them from the log, so of two dumps with nothing played between
    // them the second has an empty list. Any other caller of TakeSounds would leave gaps here.
    for (const MediaLog::Sound& s : log.TakeSounds()) {
        j.Open('{');
        j.Key("channel");
        j.Int(s.channel);
        j.Key("file");
        j.String(s.file);
        j.Close('}');
    }
    j.Close(']');
}

}  // namespace

std::string DumpState(FrontEnd& fe) {
    GameState& st = fe.game().st;
    Json j;
    j.Open('{');
    j.Key("my");
    j.Open('{');
    for (const NamedField& f : PlayerFields(st.my)) Field(j, f);
    j.Close('}');
    // The scalars go straight into the outer object, beside "my", "items" and the sections below,
    // so no scalar may bear one of those names.
    for (const NamedField& f : StateScalars(st)) Field(j, f);
    j.Key("items");
    j.Open('{');
    // The table gives a pointer to a member for each item, so an item added to it is dumped with
    // no change here.
    for (const ItemInfo& info : Items()) {
        const Item& it = st.*(info.item);
        j.Key(info.name);
        j.Open('{');
        j.Key("on");
        j.Int(it.on);
        j.Key("x");
        j.Int(it.x);
        j.Key("y");
        j.Int(it.y);
        j.Close('}');
    }
    j.Close('}');
    DumpPools(j, st);
    Effects(j, st);
    Controls(j, fe.screen());
    Dialog(j, fe);
    OptionsDump(j, fe);
    BindingsInForceDump(j);
    MediaCalls(j, fe.media_log());
    j.Close('}');
    // The only raw line break in the text, as those inside strings are escaped; dumps written one
    // after another can be read line by line.
    j.out += '\n';
    return j.out;
}

}  // namespace karnea
