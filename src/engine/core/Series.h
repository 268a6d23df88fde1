#pragma once
// Value series of the monthly calculation: the monthly series of doubles
// (the engine's dominant value type) and of integers, the 24-hour series,
// the series of six four-hour intervals, the month-by-hour and
// month-by-interval matrices, the growable list of doubles, and the abstract
// two-dimensional matrix of persistent cells. NaN (a value that cannot be
// given) and infinities (a value without bound) are stored and saved like
// any value.
//
// Series are indexed from 1 (January, the first hour, the first interval);
// an index outside the series raises EListError.

#include "engine/core/XMLPersistent.h"

#include <array>
#include <vector>

namespace kelvo::engine {

// N values indexed 1..N, checked.
template <class T, int N>
class TOneBasedArray {
public:
    static constexpr int Count = N;
    TOneBasedArray() { FData.fill(T{}); }
    T &operator[](int i) { return FData[Position(i)]; }
    const T &operator[](int i) const { return FData[Position(i)]; }
    void Fill(T v) { FData.fill(v); }
    bool operator==(const TOneBasedArray &) const = default;

private:
    // The check yields the position, so that no index it refuses reaches
    // FData on any path the compiler sees, inlined or not.
    static size_t Position(int i)
    {
        if (i < 1 || i > N) throw EListError::IndexOutOfBounds(i);
        return size_t(i - 1);
    }
    std::array<T, N> FData;
};

using TUNIMonthValues = TOneBasedArray<double, 12>;
using TUNIMonthIntValues = TOneBasedArray<int32_t, 12>;
using TUNIHourValues = TOneBasedArray<double, 24>;
using TUNIIntervalValues = TOneBasedArray<double, 6>;

// Element name of a month, 1 = "gen" .. 12 = "dic".
const std::string &XMLMonthName(int Month);

class IUNIDoubleCollection;
class IUNIIntegerCollection;
class IUNIHourCollection;
class IUNIIntervalloFShutCollection;
class IUNIDoubleMatrix;
class IUNIDoubleMatrixRiduzione;
class IUNIDoubleList;
class IUNIMatrix;
class IUNIMatrixItem;
using IUNIDoubleCollectionPtr = std::shared_ptr<IUNIDoubleCollection>;
using IUNIIntegerCollectionPtr = std::shared_ptr<IUNIIntegerCollection>;
using IUNIHourCollectionPtr = std::shared_ptr<IUNIHourCollection>;
using IUNIIntervalloFShutCollectionPtr = std::shared_ptr<IUNIIntervalloFShutCollection>;
using IUNIDoubleMatrixPtr = std::shared_ptr<IUNIDoubleMatrix>;
using IUNIDoubleMatrixRiduzionePtr = std::shared_ptr<IUNIDoubleMatrixRiduzione>;
using IUNIDoubleListPtr = std::shared_ptr<IUNIDoubleList>;
using IUNIMatrixPtr = std::shared_ptr<IUNIMatrix>;
using IUNIMatrixItemPtr = std::shared_ptr<IUNIMatrixItem>;

// Twelve monthly doubles.
class IUNIDoubleCollection : public virtual IInterface {
public:
    virtual double GetValue(int Month) const = 0;
    virtual void SetValue(int Month, double Value) = 0;
    virtual TUNIMonthValues GetValues() const = 0;
    virtual void SetValues(const TUNIMonthValues &Values) = 0;
    virtual void Clear() = 0;
    virtual void AssignValues(const IUNIDoubleCollectionPtr &Source) = 0;
    // Month by month, by the floating-point rules (NaN stays NaN).
    virtual void Add(const IUNIDoubleCollectionPtr &Other) = 0;
    virtual void Subtract(const IUNIDoubleCollectionPtr &Other) = 0;
    // Total of the months that are not NaN (0 when all are).
    virtual double Sum() const = 0;
    // Plain total: a NaN month makes it NaN.
    virtual double SumAll() const = 0;
    // Largest of the months that are not NaN; -INF when all are.
    virtual double Max() const = 0;
};

class IUNIIntegerCollection : public virtual IInterface {
public:
    virtual int32_t GetValue(int Month) const = 0;
    virtual void SetValue(int Month, int32_t Value) = 0;
    virtual TUNIMonthIntValues GetValues() const = 0;
    virtual void SetValues(const TUNIMonthIntValues &Values) = 0;
    virtual void Clear() = 0;
};

class IUNIHourCollection : public virtual IInterface {
public:
    virtual double GetValue(int Hour) const = 0;
    virtual void SetValue(int Hour, double Value) = 0;
    virtual TUNIHourValues GetValues() const = 0;
    virtual void SetValues(const TUNIHourValues &Values) = 0;
    virtual void Clear() = 0;
};

// Six four-hour intervals: 00-04, 04-08, 08-12, 12-16, 16-20, 20-24.
class IUNIIntervalloFShutCollection : public virtual IInterface {
public:
    virtual double GetValue(int Interval) const = 0;
    virtual void SetValue(int Interval, double Value) = 0;
    virtual TUNIIntervalValues GetValues() const = 0;
    virtual void SetValues(const TUNIIntervalValues &Values) = 0;
    virtual void Clear() = 0;
};

class IUNIDoubleMatrix : public virtual IInterface {
public:
    virtual IUNIHourCollectionPtr GetMonth(int Month) const = 0;
    virtual void Clear() = 0;
};

class IUNIDoubleMatrixRiduzione : public virtual IInterface {
public:
    virtual IUNIIntervalloFShutCollectionPtr GetMonth(int Month) const = 0;
    virtual void Clear() = 0;
};

class IUNIDoubleList : public virtual IInterface {
public:
    virtual int GetCount() const = 0;
    // Index 0..count-1; EListError outside.
    virtual double GetItem(int Index) const = 0;
    virtual void SetItem(int Index, double Value) = 0;
    // The index of the new value.
    virtual int Add(double Value) = 0;
};

class IUNIMatrixItem : public virtual IInterface {};

class IUNIMatrix : public virtual IInterface {
public:
    // EUNIException "Matrix indexed out of bounds (Row, Col)" outside the counts.
    virtual IUNIMatrixItemPtr GetItem(int Row, int Col) = 0;
    virtual void ExchangeRows(int Row1, int Row2) = 0;
    virtual void ExchangeCols(int Col1, int Col2) = 0;
};

// ---------------------------------------------------------------------------

class TUNIDoubleCollection : public TXMLPersistent, public virtual IUNIDoubleCollection {
    KELVO_PERSISTENT(TUNIDoubleCollection, TXMLPersistent)
public:
    explicit TUNIDoubleCollection(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    double GetValue(int Month) const override { return FValues[Month]; }
    void SetValue(int Month, double Value) override { FValues[Month] = Value; }
    TUNIMonthValues GetValues() const override { return FValues; }
    void SetValues(const TUNIMonthValues &Values) override { FValues = Values; }
    void Clear() override { FValues.Fill(0); }
    void AssignValues(const IUNIDoubleCollectionPtr &Source) override;
    void Add(const IUNIDoubleCollectionPtr &Other) override;
    void Subtract(const IUNIDoubleCollectionPtr &Other) override;
    double Sum() const override;
    double SumAll() const override;
    double Max() const override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TUNIMonthValues FValues;
};

class TUNIIntegerCollection : public TXMLPersistent, public virtual IUNIIntegerCollection {
    KELVO_PERSISTENT(TUNIIntegerCollection, TXMLPersistent)
public:
    explicit TUNIIntegerCollection(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    int32_t GetValue(int Month) const override { return FValues[Month]; }
    void SetValue(int Month, int32_t Value) override { FValues[Month] = Value; }
    TUNIMonthIntValues GetValues() const override { return FValues; }
    void SetValues(const TUNIMonthIntValues &Values) override { FValues = Values; }
    void Clear() override { FValues.Fill(0); }

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TUNIMonthIntValues FValues;
};

class TUNIHourCollection : public TXMLPersistent, public virtual IUNIHourCollection {
    KELVO_PERSISTENT(TUNIHourCollection, TXMLPersistent)
public:
    explicit TUNIHourCollection(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    double GetValue(int Hour) const override { return FValues[Hour]; }
    void SetValue(int Hour, double Value) override { FValues[Hour] = Value; }
    TUNIHourValues GetValues() const override { return FValues; }
    void SetValues(const TUNIHourValues &Values) override { FValues = Values; }
    void Clear() override { FValues.Fill(0); }

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TUNIHourValues FValues;
};

class TUNIIntervalloFShutCollection : public TXMLPersistent, public virtual IUNIIntervalloFShutCollection {
    KELVO_PERSISTENT(TUNIIntervalloFShutCollection, TXMLPersistent)
public:
    explicit TUNIIntervalloFShutCollection(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    double GetValue(int Interval) const override { return FValues[Interval]; }
    void SetValue(int Interval, double Value) override { FValues[Interval] = Value; }
    TUNIIntervalValues GetValues() const override { return FValues; }
    void SetValues(const TUNIIntervalValues &Values) override { FValues = Values; }
    void Clear() override { FValues.Fill(0); }

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TUNIIntervalValues FValues;
};

// Twelve hourly series, one a month.
class TUNIDoubleMatrix : public TXMLPersistent, public virtual IUNIDoubleMatrix {
    KELVO_PERSISTENT(TUNIDoubleMatrix, TXMLPersistent)
public:
    explicit TUNIDoubleMatrix(IXMLPersistent *AOwner = nullptr);

    IUNIHourCollectionPtr GetMonth(int Month) const override { return FMonths[Month]; }
    void Clear() override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TOneBasedArray<std::shared_ptr<TUNIHourCollection>, 12> FMonths;
};

// Twelve interval series, one a month: the closures' reduction factors of an audit zone.
class TUNIDoubleMatrixRiduzione : public TXMLPersistent, public virtual IUNIDoubleMatrixRiduzione {
    KELVO_PERSISTENT(TUNIDoubleMatrixRiduzione, TXMLPersistent)
public:
    explicit TUNIDoubleMatrixRiduzione(IXMLPersistent *AOwner = nullptr);

    IUNIIntervalloFShutCollectionPtr GetMonth(int Month) const override { return FMonths[Month]; }
    void Clear() override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    TOneBasedArray<std::shared_ptr<TUNIIntervalloFShutCollection>, 12> FMonths;
};

class TUNIDoubleList : public TXMLPersistent, public virtual IUNIDoubleList {
    KELVO_PERSISTENT(TUNIDoubleList, TXMLPersistent)
public:
    explicit TUNIDoubleList(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    int GetCount() const override { return int(FValues.size()); }
    double GetItem(int Index) const override;
    void SetItem(int Index, double Value) override;
    int Add(double Value) override;
    const std::vector<double> &Values() const { return FValues; }

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    std::vector<double> FValues;
};

// A cell of a TUNIMatrix; subclasses add the cell's properties.
class TUNIMatrixItem : public TXMLPersistent, public virtual IUNIMatrixItem {
    KELVO_PERSISTENT(TUNIMatrixItem, TXMLPersistent)
public:
    explicit TUNIMatrixItem(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}
};

// Rows x columns of cells; the subclass gives the counts (from its own
// published data) and the cells' class.
class TUNIMatrix : public TXMLPersistent, public virtual IUNIMatrix {
    KELVO_PERSISTENT(TUNIMatrix, TXMLPersistent)
public:
    explicit TUNIMatrix(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    IUNIMatrixItemPtr GetItem(int Row, int Col) override;
    // Both rows (columns) must exist; EListError otherwise.
    void ExchangeRows(int Row1, int Row2) override;
    void ExchangeCols(int Col1, int Col2) override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

    virtual std::shared_ptr<TUNIMatrixItem> CreateItem();
    virtual int GetRowCount() const = 0;
    virtual int GetColCount() const = 0;

protected:
    // Fits the cells to the counts; existing cells keep their objects.
    void EnsureSize();
    std::shared_ptr<TUNIMatrixItem> Cell(int Row, int Col) const { return FRows[size_t(Row)][size_t(Col)]; }

private:
    std::vector<std::vector<std::shared_ptr<TUNIMatrixItem>>> FRows;
};

} // namespace kelvo::engine
