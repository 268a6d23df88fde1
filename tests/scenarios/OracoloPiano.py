#!/usr/bin/env python3
"""Independent check of the economic plan.

Draws seeded random plans, has the C++ plan printed by the program given on
the command line (StampaPiano), rebuilds every plan here with exact decimal
money and its own root search, and compares:
  - money columns exactly to 1/10000, every deduction spread adding up;
  - VAN within 1e-6;
  - the same payback;
  - TIR: one change of sign in the flows of years 0..n -> within 1e-4 % of
    the root found here; no change -> NAN; several -> a printed rate must be a
    root (|f(x)| <= 1e-9 * sum |F_b| x^b).
Standard library only.
"""

import math
import random
import subprocess
import sys
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Decimal, getcontext
from fractions import Fraction

getcontext().prec = 120
TEN_THOUSANDTH = Decimal("0.0001")
CENT = Decimal("0.01")
YEARS = 30


def money(d):
    return d.quantize(TEN_THOUSANDTH)


def random_amount(rng, low, high, decimals):
    value = Decimal(rng.randint(int(low * 10**decimals), int(high * 10**decimals)))
    return value.scaleb(-decimals)


def random_plan(rng, index):
    inflation = rng.choice([0.0, 0.0, rng.uniform(-4, 6), round(rng.uniform(-2, 5), 2)])
    interest = rng.choice([0.0, rng.uniform(0, 8), round(rng.uniform(0, 6), 1)])
    if index % 8 == 0:
        costs = []
    else:
        costs = [random_amount(rng, 100, 120000, rng.choice([0, 2, 4])) for _ in range(rng.randint(1, 3))]
    deductions = []
    for _ in range(rng.choice([0, 0, 1, 1, 2])):
        base = sum(costs) if costs else Decimal(5000)
        amount = (base * Decimal(rng.uniform(0, 0.65))).quantize(
            Decimal(1).scaleb(-rng.choice([2, 4])))
        deductions.append((rng.choice([0, 1, 2, 3, 5, 10, 30, 31, 40]), amount))
    kind = rng.random()
    if kind < 0.1:
        saving = -random_amount(rng, 1, 3000, 2)
    elif kind < 0.15:
        saving = Decimal(0)
    else:
        saving = random_amount(rng, 1, 15000, rng.choice([0, 2, 4]))
    return inflation, interest, saving, costs, deductions


def plan_line(plan):
    inflation, interest, saving, costs, deductions = plan
    parts = [repr(inflation), repr(interest), str(saving), str(len(costs))]
    parts += [str(c) for c in costs]
    parts.append(str(len(deductions)))
    for years, amount in deductions:
        parts += [str(years), str(amount)]
    return " ".join(parts)


def spread(years, amount):
    """Yearly portions of one deduction: to the cent, halves away from zero, the
    last year of the spread taking the exact remainder."""
    portions = [Decimal(0)] * (YEARS + 1)
    remaining = amount
    n = years
    i = 1
    while n > 0 and i <= YEARS:
        if n == 1:
            portion = remaining
        else:
            portion = (remaining / n).quantize(CENT, rounding=ROUND_HALF_UP)
        portions[i] = portion
        remaining -= portion
        n -= 1
        i += 1
    return portions


def expected(plan):
    inflation, interest, saving, costs, deductions = plan
    risparmio = [Decimal(0)] * (YEARS + 1)
    detrazione = [Decimal(0)] * (YEARS + 1)
    flusso = [Decimal(0)] * (YEARS + 1)
    flusso[0] = -sum(costs, Decimal(0))
    total_deductions = Decimal(0)
    for years, amount in deductions:
        total_deductions += amount
        portions = spread(years, amount)
        if 1 <= years <= YEARS:
            assert sum(portions) == amount, (years, amount)
        for i in range(1, YEARS + 1):
            detrazione[i] += portions[i]
    growth = 1 + inflation / 100
    for i in range(1, YEARS + 1):
        factor = growth ** (i - 1)
        risparmio[i] = (saving * Decimal(factor)).quantize(TEN_THOUSANDTH, rounding=ROUND_HALF_EVEN)
    for i in range(1, YEARS + 1):
        flusso[i] = risparmio[i] + detrazione[i]
    cumulative = []
    running = Decimal(0)
    for f in flusso:
        running += f
        cumulative.append(running)
    discounted = [float(flusso[i]) / (1 + interest / 100) ** i for i in range(YEARS + 1)]
    van = []
    acc = 0.0
    for d in discounted:
        acc += d
        van.append(acc)
    # Payback.
    if flusso[0] >= 0:
        payback = 0
    elif risparmio[1] <= 0:
        payback = None
    else:
        payback = next((i for i, c in enumerate(cumulative) if c >= 0), "closed")
        if payback == "closed":
            invested = float(-flusso[0] - total_deductions)
            s = float(risparmio[1])
            try:
                if abs(inflation) <= 1e-8:
                    v = invested / s
                else:
                    g = inflation / 100
                    v = math.log(invested * g / s + 1) / math.log(1 + g)
            except ValueError:
                v = math.nan
            payback = None if not math.isfinite(v) or abs(v) > 1e15 else math.ceil(v - 1e-8)
    return dict(risparmio=risparmio, detrazione=detrazione, flusso=flusso, cumulative=cumulative,
                discounted=discounted, van=van, payback=payback)


def sign_changes(flows):
    signs = [1 if f > 0 else -1 for f in flows if f != 0]
    return sum(1 for a, b in zip(signs, signs[1:]) if a != b)


def npv_t(flows, t):
    """Present value at a rate r with t = ln(1 + r)."""
    q = math.exp(-t)
    value, p = 0.0, 1.0
    for f in flows:
        value += f * p
        p *= q
    return value


def sign(v):
    return (v > 0) - (v < 0)


def root_rate(flows):
    """The one rate (%) of flows with a single change of sign, by bisection on
    t = ln(1 + r) over the whole real line."""
    lo, hi = -1.0, 1.0
    while sign(npv_t(flows, lo)) == sign(npv_t(flows, hi)) and hi < 700:
        lo, hi = lo * 2, hi * 2
    s_lo = sign(npv_t(flows, lo))
    while True:
        mid = (lo + hi) / 2
        if mid <= lo or mid >= hi:
            break
        s = sign(npv_t(flows, mid))
        if s == 0:
            lo = hi = mid
            break
        if s == s_lo:
            lo = mid
        else:
            hi = mid
    return math.expm1((lo + hi) / 2) * 100


def is_root(flows, rate):
    x = Fraction(1 / (1 + rate / 100))
    value = sum(Fraction(f) * x**b for b, f in enumerate(flows))
    scale = sum(abs(Fraction(f)) * x**b for b, f in enumerate(flows))
    return x > 0 and abs(value) <= Fraction(1, 10**9) * scale


def parse_output(text):
    plans = []
    current = None
    for line in text.splitlines():
        if line == "plan":
            current = {"rows": []}
        elif line.startswith("tempo "):
            value = line.split()[1]
            current["tempo"] = None if value == "null" else int(value)
        elif line == "end":
            plans.append(current)
        else:
            cols = line.split()
            current["rows"].append(dict(
                risparmio=Decimal(cols[1]), detrazione=Decimal(cols[2]), flusso=Decimal(cols[3]),
                cumulative=float(cols[4]), discounted=float(cols[5]), van=float(cols[6]), tir=float(cols[7])))
    return plans


def check(index, plan, got, failures):
    exp = expected(plan)
    where = "plan %d (%s)" % (index, plan_line(plan))

    def fail(msg):
        failures.append("%s: %s" % (where, msg))

    for i, row in enumerate(got["rows"]):
        for key in ("risparmio", "detrazione", "flusso"):
            if row[key] != money(exp[key][i]):
                fail("year %d %s %s, expected %s" % (i, key, row[key], money(exp[key][i])))
        if row["cumulative"] != float(exp["cumulative"][i]):
            fail("year %d cumulative %r, expected %r" % (i, row["cumulative"], float(exp["cumulative"][i])))
        if not abs(row["van"] - exp["van"][i]) <= 1e-6:
            fail("year %d VAN %r, expected %r" % (i, row["van"], exp["van"][i]))
        flows = [float(r["flusso"]) for r in got["rows"][: i + 1]]
        changes = sign_changes(flows)
        tir = row["tir"]
        if i == 0 or changes == 0:
            if not math.isnan(tir):
                fail("year %d TIR %r where no rate exists" % (i, tir))
        elif changes == 1:
            rate = root_rate(flows)
            if math.isnan(tir) or abs(tir - rate) > max(1e-4, 1e-9 * abs(rate)):
                fail("year %d TIR %r, expected %r" % (i, tir, rate))
        elif not math.isnan(tir) and not is_root(flows, tir):
            fail("year %d TIR %r is no root" % (i, tir))
    detrazioni = sum((d for y, d in plan[4] if y >= 1), Decimal(0))
    spread_total = sum(r["detrazione"] for r in got["rows"])
    if all(y <= YEARS for y, _ in plan[4]) and spread_total != detrazioni:
        fail("deductions spread to %s of %s" % (spread_total, detrazioni))
    if got["tempo"] != exp["payback"]:
        fail("payback %r, expected %r" % (got["tempo"], exp["payback"]))


def main():
    program = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20261217
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    rng = random.Random(seed)
    plans = [random_plan(rng, i) for i in range(count)]
    text = "\n".join(plan_line(p) for p in plans) + "\n"
    out = subprocess.run([program], input=text, capture_output=True, text=True, check=True).stdout
    got = parse_output(out)
    if len(got) != len(plans):
        print("%d plans printed for %d" % (len(got), len(plans)))
        return 1
    failures = []
    for index, (plan, result) in enumerate(zip(plans, got)):
        check(index, plan, result, failures)
    for f in failures[:40]:
        print(f)
    print("%d plans, %d discrepancies" % (len(plans), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
