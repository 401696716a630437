// The About box: the program's name, version and the components it relies
// on (the control library, the patch compiler, the patcher runtimes it
// carries), shown modally.
#pragma once

#include "programs/win/dialog_base.h"

namespace mw::builder {

class AboutDialog : public win::DialogBase {
 public:
  AboutDialog();

 protected:
  bool OnInit() override;
};

}  // namespace mw::builder
