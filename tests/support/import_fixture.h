// A test of the log import: a program folder of its own, the scripted Host, logs written from
// UTF-8 lines, and open data slots to import into.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/program_state.h"
#include "core/data/doc_table.h"
#include "core/import/import_run.h"
#include "core/net/network_table.h"
#include "core/text/codec.h"
#include "support/open_slot.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace trovel::test {

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The Shift-JIS text of a log of UTF-8 lines, each ended by CR LF.
inline std::string LogText(const Lines& utf8)
{
    std::string out;
    for (const std::string& l : utf8) out += ToSjis(l) + "\r\n";
    return out;
}

class ImportTest : public ::testing::Test {
protected:
    ProgramHome home;
    trovel::ProgramState& state = home.state();
    trovel::DocTable& docs = state.docs;
    trovel::Settings& settings = state.settings;
    ScriptedHost ui;

    // Writes a log and imports it alone.
    ImportResult import(const Lines& utf8, const char* name = "t.log") { return RunImport(state, {log(name, utf8)}); }
    std::string log(const std::string& name, const Lines& utf8) { return home.dir().write(name, LogText(utf8)); }

    // An open data slot of a library of network `net`, with records (Shift-JIS).
    void open(int s, int net, const std::string& command, const Lines& records)
    {
        DocSlot& d = OpenSlot(docs, s, state.networks[net].name + " [X.DAT]", net);
        d.command = command;
        d.path = home.dir().file("X.DAT");
        for (const std::string& r : records) docs.appendRecord(s, r);
    }
    Lines texts(int s)
    {
        Lines out;
        for (int i = 0; i < docs[s].lineCount(); ++i) out.emplace_back(docs[s].lines()[i]);
        return out;
    }
    // Defaults again between the cases of a table.
    void reset()
    {
        home.renew();
        ui.messages.clear();
        ui.answers.clear();
        ui.inputs.clear();
        ui.views.clear();
    }
};

}  // namespace trovel::test
