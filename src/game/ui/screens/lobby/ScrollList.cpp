/*
 * Turns drags into a scroll point and shows the stage pages that overlap the list there. Start
 * finds and measures the template and opens at the player's progress; after that OnDrag and Update
 * move the scroll point and call Refresh, which keeps, reuses or makes pages and pools those that
 * left the view. OnDrag leaves its last movement in _deltaPoint, and Update lets it run out as
 * drift once _isClick is false, then settles on a page.
 */
#include "game/ui/screens/lobby/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/screens/lobby/ScrollItem.h"

namespace dm::game {

namespace {

// The first pointer of the frame stands for "the" pointer (the mouse, or the first finger).
const Pointer* PrimaryPointer() {
  const std::vector<Pointer>& pointers = Input::Pointers();
  return pointers.empty() ? nullptr : &pointers.front();
}

float LengthOf(GameObject* object, bool vertical) {
  RectTransform* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr) return 0.0f;
  const glm::vec2 size = rect->size();
  return vertical ? size.y : size.x;
}

}  // namespace

ScrollItem* ScrollList::templateItem() const { return _item.get(); }

void ScrollList::Fields(FieldVisitor& v) {
  v.Field("horizontal", _horizontal);
  v.Field("vertical", _vertical);
  v.Field("reverse", _reverse);
}

void ScrollList::Start() {
  _started = true;
  // Rounds up so that a part-filled last page counts: 45 stages at 10 a page give (45 + 9) / 10 =
  // 5 pages.
  _indexCount = (MetaInfo::stageCount + MetaInfo::scrollItemCount - 1) / MetaInfo::scrollItemCount;
  // The page template is the list's first page child.
  if (_item.get() == nullptr) {
    for (Transform* child : transform()->children()) {
      if (ScrollItem* page = child->gameObject()->GetComponent<ScrollItem>()) {
        _item = page;
        break;
      }
    }
  }
  ScrollItem* item = _item.get();
  if (item == nullptr) {
    Log::Warning(gameObject()->name() + ": no page template; the stage list stays empty");
    return;
  }
  // The layout code tests _vertical alone, so both flags or neither falls back to horizontal.
  if (_horizontal == _vertical) {
    _horizontal = true;
    _vertical = false;
  }
  _listLength = LengthOf(gameObject(), _vertical);
  _itemLength = LengthOf(item->gameObject(), _vertical);
  if (item->transform()->parent() == transform()) item->gameObject()->SetActive(false);
  const int cleared = static_cast<int>(MainManager::Instance()->GetUserInfo().starList.size());
  // Integer division picks the page of the next stage: 23 cleared at 10 a page opens page 2. When
  // a full last page is cleared this lies one page past the end, and Update pulls it back.
  _scrollPoint = _itemLength * static_cast<float>(cleared / MetaInfo::scrollItemCount);
  Refresh();
}

int ScrollList::CenterIndex() const {
  if (_itemLength == 0.0f) return 0;
  // Rounds halves to the even neighbour (the default rounding mode).
  return static_cast<int>(std::nearbyint(_scrollPoint / _itemLength));
}

std::vector<int> ScrollList::VisiblePages() const {
  std::vector<int> visible;
  if (_listLength == 0.0f || _itemLength == 0.0f) return visible;
  const int centre = CenterIndex();
  const int reach = static_cast<int>(std::ceil(_listLength / _itemLength));
  const auto consider = [&](int p) {
    if (p < 0 || p >= _indexCount) return;
    // Pages are tested by their edges around the list's centre. With a list of 700, pages of 600
    // and scroll point 600, page 0 sits at -600 and its right edge at -300 is inside -350, so it
    // shows; page 3 sits at 1200 with its left edge at 900 and is dropped. Edges that just touch
    // count as visible.
    const float x = _itemLength * static_cast<float>(p) - _scrollPoint;
    if (x + _itemLength / 2.0f < -_listLength / 2.0f) return;
    if (x - _itemLength / 2.0f > _listLength / 2.0f) return;
    visible.push_back(p);
  };
  consider(centre);
  for (int i = 1; i <= reach; ++i) consider(centre + i);
  for (int i = 1; i <= reach; ++i) consider(centre - i);
  return visible;
}

std::vector<ScrollItem*> ScrollList::ActivePages() const {
  std::vector<ScrollItem*> pages;
  for (Transform* child : transform()->children()) {
    GameObject* object = child->gameObject();
    ScrollItem* page = object->GetComponent<ScrollItem>();
    if (page == nullptr || page == _item.get() || !object->activeSelf()) continue;
    pages.push_back(page);
  }
  return pages;
}

ScrollItem* ScrollList::MakePage() {
  ScrollItem* item = _item.get();
  if (item == nullptr) return nullptr;
  GameObject* copy = Instantiate(item->gameObject(), transform());
  ScrollItem* page = copy != nullptr ? copy->GetComponent<ScrollItem>() : nullptr;
  if (page == nullptr) return nullptr;
  copy->SetName(item->gameObject()->name());
  page->BindButtons();
  return page;
}

void ScrollList::PlacePage(ScrollItem* page, int index) const {
  const float x = _itemLength * static_cast<float>(index) - _scrollPoint;
  const glm::vec3 place = _vertical ? glm::vec3(0.0f, x, 0.0f) : glm::vec3(x, 0.0f, 0.0f);
  // Through the rectangle, so a freshly made page does not take its template's place back
  // when its layout first settles.
  if (RectTransform* rect = page->gameObject()->GetComponent<RectTransform>()) {
    rect->SetAnchoredPosition({place.x, place.y});
  } else {
    page->transform()->SetLocalPosition(place);
  }
}

void ScrollList::Refresh() {
  if (_item.get() == nullptr) return;
  const std::vector<int> visible = VisiblePages();
  std::vector<ScrollItem*> shown;
  // Taken before any page is added, so the last loop looks only at pages that were already
  // showing. Pages leaving now enter the pool after this pass has drawn from it, and can be reused
  // from the next Refresh on.
  const std::vector<ScrollItem*> active = ActivePages();
  for (const int p : visible) {
    ScrollItem* page = nullptr;
    for (ScrollItem* candidate : active) {
      if (candidate->GetIndex() == p) {
        page = candidate;
        break;
      }
    }
    if (page == nullptr) {
      // A spare page from the pool, else a new one from the template.
      while (!_stackItem.empty() && page == nullptr) {
        page = _stackItem.front().get();
        _stackItem.erase(_stackItem.begin());
      }
      if (page == nullptr) page = MakePage();
      if (page == nullptr) continue;
      page->gameObject()->SetActive(true);
      // Only a page that takes a new number is dressed; one already showing it keeps its looks, so
      // changed progress needs RebuildPages.
      page->SetData(p);
    }
    PlacePage(page, p);
    shown.push_back(page);
  }
  for (ScrollItem* page : active) {
    if (std::find(shown.begin(), shown.end(), page) != shown.end()) continue;
    page->SetData(-1);
    _stackItem.emplace_back(page);
    page->gameObject()->SetActive(false);
  }
}

void ScrollList::RebuildPages() {
  // Gathered first because destroying a child changes the list being walked. Pooled pages are
  // children too and go as well, so the pool must be emptied before Refresh draws from it.
  std::vector<GameObject*> made;
  for (Transform* child : transform()->children()) {
    ScrollItem* page = child->gameObject()->GetComponent<ScrollItem>();
    if (page != nullptr && page != _item.get()) made.push_back(child->gameObject());
  }
  for (GameObject* object : made) DestroyImmediate(object);
  _stackItem.clear();
  Refresh();
}

float ScrollList::AxisDelta(const PointerEventData* data) const {
  if (data == nullptr) return 0.0f;
  // Pointer movement comes in window pixels; the pages are laid out in canvas units.
  const Canvas* canvas = Canvas::Of(gameObject());
  // At a scale factor of 2, a move of 30 pixels is 15 canvas units; a missing canvas or a factor
  // of 0 or less counts as 1.
  const float scale = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  float delta = (_vertical ? data->delta.y : data->delta.x) / scale;
  if (_reverse) delta = -delta;
  return delta;
}

void ScrollList::OnPointerDown(const PointerEventData* /*data*/) {
  _deltaPoint = 0.0f;
  _isClick = true;
  Log::Info(gameObject()->name() + " Was Clicked.");
}

void ScrollList::OnDrag(const PointerEventData* data) {
  // Each drag replaces the value, so only the last movement becomes the drift. A positive delta
  // raises the scroll point, which moves the pages towards lower coordinates; _reverse flips this.
  _deltaPoint = AxisDelta(data);
  _scrollPoint += _deltaPoint;
  Refresh();
}

void ScrollList::OnPointerUp(const PointerEventData* /*data*/) {
  _isClick = false;
  Log::Info(gameObject()->name() + " Was Uped.");
}

void ScrollList::Update() {
  if (!_started || _item.get() == nullptr) return;
  if (const Pointer* pointer = PrimaryPointer()) {
    // The pointer's position is not checked, so a press outside the list halts a drift too.
    if (pointer->phase == PointerPhase::Began) {
      _deltaPoint = 0.0f;
      _isClick = true;
      return;
    }
    // Clears the flag even if OnPointerUp does not reach the list; a flag left set would block
    // drift and settling.
    if (!pointer->IsPressed()) _isClick = false;
  }
  if (_isClick) return;

  const int centre = CenterIndex();
  float d = _deltaPoint;
  if (d > kFlingSpeed || d < -kFlingSpeed) {
    // The movement is per frame: 200 falls to 190 inside the pages, while 160 past an end falls to
    // 8 and stops on the next frame.
    d *= (centre >= 0 && centre < _indexCount) ? kFlingKeep : kFlingKeepOutside;
  } else if (d > kStopSpeed) {
    d = std::max(0.0f, d - kSlowDown * Time::deltaTime());
  } else if (d < -kStopSpeed) {
    d = std::min(0.0f, d + kSlowDown * Time::deltaTime());
  } else {
    d = 0.0f;
  }
  _deltaPoint = d;
  if (d != 0.0f) {
    _scrollPoint += d;
    Refresh();
    return;
  }
  const int target = std::clamp(centre, 0, std::max(0, _indexCount - 1));
  const float diff = static_cast<float>(target) * _itemLength - _scrollPoint;
  if (std::fabs(diff) > kSettleSlack) {
    // From 40 units away the gap goes 20, 10, 5, 2.5, 1.25, 0.625 and then rests, being within the
    // slack.
    _scrollPoint += diff / 2.0f;
    Refresh();
  }
}

}  // namespace dm::game
