#pragma once
// The lobby's paged stage list. Pages (ScrollItem) of scrollItemCount stages sit side by
// side, page k centred when the scroll position is k page lengths; only the pages that
// overlap the list exist as objects, the rest wait in a pool for reuse. A drag moves the
// list with the pointer; after the release it drifts on (a fast fling keeps 95 % of its
// speed per frame, a slow one loses 100 px/s each second) and then settles on the nearest
// page by halving the distance each frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm::game {

class ScrollItem;

class ScrollList : public Component {
  DM_COMPONENT(ScrollList)

 public:
  static constexpr float kFlingSpeed = 100.0f;     // above this a drift is a fling
  static constexpr float kStopSpeed = 10.0f;       // at or below this a drift stops
  static constexpr float kFlingKeep = 0.95f;       // fling kept per frame inside the pages
  static constexpr float kFlingKeepOutside = 0.05f;  // ... and past either end
  static constexpr float kSlowDown = 100.0f;       // drift lost per second once slow
  static constexpr float kSettleSlack = 1.0f;      // settled when this close to the page

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnDrag(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;

  // Places the visible pages (and recycles the others).
  void Refresh();
  // Destroys every page made from the template and empties the pool; then Refresh.
  void RebuildPages();

  // The page at the centre now: scroll position / page length, halves to even.
  int CenterIndex() const;

  float scrollPoint() const { return _scrollPoint; }
  void SetScrollPoint(float point) { _scrollPoint = point; }
  float deltaPoint() const { return _deltaPoint; }
  bool isClick() const { return _isClick; }
  bool horizontal() const { return _horizontal; }
  bool vertical() const { return _vertical; }
  int indexCount() const { return _indexCount; }
  float itemLength() const { return _itemLength; }
  float listLength() const { return _listLength; }
  ScrollItem* templateItem() const;
  size_t poolSize() const { return _stackItem.size(); }
  // The active pages under the list, in child order.
  std::vector<ScrollItem*> ActivePages() const;

 private:
  // The page numbers that overlap the list now, centre page first.
  std::vector<int> VisiblePages() const;
  ScrollItem* MakePage();
  void PlacePage(ScrollItem* page, int index) const;
  // Drag movement along the paging axis, in the list's own units.
  float AxisDelta(const PointerEventData* data) const;

  Ref<ScrollItem> _item;
  bool _horizontal = true;
  bool _vertical = false;
  bool _reverse = false;
  int _indexCount = 0;
  bool _isClick = false;
  float _scrollPoint = 0.0f;
  float _deltaPoint = 0.0f;
  float _listLength = 1.0f;
  float _itemLength = 1.0f;
  std::vector<Ref<ScrollItem>> _stackItem;
  bool _started = false;
};

}  // namespace dm::game
