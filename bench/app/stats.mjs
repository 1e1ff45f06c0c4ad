// Medians, percentiles and the spread of a set of runs.
export function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  const high = Math.ceil(at);
  return sorted[low] + (sorted[high] - sorted[low]) * (at - low);
}

export const median = (values) => quantile(values, 0.5);

/** Spread of runs: (75th - 25th percentile) / median, as a fraction. */
export function spread(values) {
  const mid = median(values);
  return mid ? (quantile(values, 0.75) - quantile(values, 0.25)) / Math.abs(mid) : 0;
}
