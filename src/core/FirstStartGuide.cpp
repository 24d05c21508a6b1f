/*
 * Counts accounts with non-negative ids to decide whether the guide shows.
 */
#include "core/FirstStartGuide.h"

namespace sentor {

bool FirstStartGuide::refresh() {
  // A closed connection gives false without running a query.
  wanted_ = conn_.isOpen() && db::QueryValue(conn_, tra_, "select count(*) from accounts where id>-1").asInt() == 0;
  return wanted_;
}

}  // namespace sentor
