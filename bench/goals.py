#!/usr/bin/env python3
"""Prints one table of every goal the benchmark run reported (bench/goal.h), from the JSON
files Google Benchmark wrote, and names every expected goal that no benchmark reported."""
import json
import statistics
import sys

# Each goal's number (the id's first word) that the run is expected to report at least once.
EXPECTED = ["1a", "1b", "1c", "2a", "2b", "3a", "3b", "3c", "4a", "4b", "4c", "4d", "4e", "4f", "4g",
            "5a", "5b", "5c", "6", "7a", "7b", "8", "9a"]


def main(paths):
    values, limits = {}, {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError) as error:
            print(f"goals: {path}: {error}", file=sys.stderr)
            continue
        for entry in report.get("benchmarks", []):
            label = entry.get("label", "")
            if entry.get("run_type") == "aggregate" or not label.startswith("goal "):
                continue
            if "goal_value" not in entry or "goal_limit" not in entry:
                continue
            goal = label[len("goal "):]
            values.setdefault(goal, []).append(float(entry["goal_value"]))
            limits.setdefault(goal, []).append(float(entry["goal_limit"]))
    if not values and not paths:
        print("goals: no results", file=sys.stderr)
    width = max([len(g) for g in values] + [20])
    print()
    print(f"{'goal':<{width}}  {'measured':>10}  {'limit':>10}  met")
    print(f"{'-' * width}  {'-' * 10}  {'-' * 10}  ---")
    key = lambda g: (g.split()[0], g)
    unmet = 0
    for goal in sorted(values, key=key):
        value = statistics.median(values[goal])
        limit = statistics.median(limits[goal])
        met = value <= limit
        unmet += not met
        print(f"{goal:<{width}}  {value:>10.3f}  {limit:>10.3f}  {'yes' if met else 'NO'}")
    reported = {g.split()[0] for g in values}
    for number in EXPECTED:
        if number not in reported:
            unmet += 1
            print(f"{number:<{width}}  {'not run':>10}  {'':>10}  NO")
    print(f"\n{len(values)} goals measured, {unmet} not met or not run")


if __name__ == "__main__":
    main(sys.argv[1:])
