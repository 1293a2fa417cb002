/*
 * Looks up the heading through the slot's network index, checking the index before the table is
 * read.
 */
#include "core/data/column_heading.h"

#include "core/text/codec.h"

namespace trovel {

std::string ColumnHeading(const DocTable& docs, const NetworkTable& nets, int slot)
{
    const DocSlot& d = docs[slot];
    const std::string heading = ValidNetIndex(d.netIndex) ? nets[d.netIndex].heading : std::string();
    return IsResultSlot(slot) ? Sj("コマンド        ") + heading : heading;
}

}  // namespace trovel
