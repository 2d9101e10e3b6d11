#pragma once

class TStringTable;

// Whether a source column looks like categories worth grouping by, for the first check of
// the column list: true when its data rows hold fewer than MinClusterCount counted cells, or
// when its values repeat often enough, ((counted - distinct) / distinct > 0.2, with more than
// one distinct value). Cells holding NoValueCell are not counted; the empty text is. Texts
// are compared without regard to letter case. The scan stops after 101 counted cells once
// two different values were seen, so only a column with a single value is read to the end.
bool IsCategoricalColumn(const TStringTable& ATable, int AColumn);
