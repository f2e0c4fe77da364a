#pragma once
// Reviewing the consent from the option popup: the first page says what the game does with
// data and offers to agree; the second explains the choice and offers to disagree, which
// quits the game (it cannot run without it), and the full policy page. The back key closes
// the popup and stores nothing.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Transform;
}

namespace dm::game {

class GdprPopup : public ViewBase {
  DM_COMPONENT(GdprPopup)

 public:
  static const char* GetViewName() { return "GdprPopup"; }

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnEnable() override;

  // Bound to the template's buttons.
  void setAgree();
  void setDisagree();
  void viewDetail();
  void viewSeconePage();

  bool firstPageShown() const;
  bool secondPageShown() const;

 private:
  void Bind(Transform* page, const char* name, void (GdprPopup::*handler)(), const char* logLine);
  void ShowFirstPage();

  Ref<GameObject> _firstPage;
  Ref<GameObject> _secondPage;
};

}  // namespace dm::game
