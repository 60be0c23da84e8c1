// What every model dialogue works on: the control cards it fills, the console
// it talks through, the job's files, the configuration and the mnemonics.
#pragma once

#include "console/console.hpp"
#include "job/configuration.hpp"
#include "job/job_files.hpp"
#include "model/control_cards.hpp"
#include "model/transformations.hpp"

namespace regstep {

struct ModelContext {
  ControlCards& cards;
  Console& console;
  JobFiles& files;
  const Configuration& configuration;
  const MnemonicTable& mnemonics;
};

}  // namespace regstep
