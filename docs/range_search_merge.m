function merged = range_search_merge(files)
%RANGE_SEARCH_MERGE  Combines the results of several RANGE_SEARCH workers.
%   MERGED = RANGE_SEARCH_MERGE(FILES) reads the range_search_<n>.mat files
%   named in the cell array FILES and prints, for each output, the largest
%   and the smallest value found with the point that gives it (to 17
%   digits, so that a test can evaluate it), the 0.1 % and 99.9 %
%   quantiles, the mean and the standard deviation over all samples.
%
%     octave-cli --path docs --eval "range_search_merge(glob('range_search_*.mat'))"

for f = 1:numel(files)
  loaded = load(files{f});
  if f == 1
    merged = loaded.result;
    edges = loaded.edges;
    continue;
  end
  for k = 1:numel(merged)
    r = loaded.result(k);
    merged(k).count += r.count;
    merged(k).sum += r.sum;
    merged(k).sumsq += r.sumsq;
    merged(k).histogram += r.histogram;
    merged(k).top = max_row(merged(k).top, r.top, 1);
    merged(k).bottom = max_row(merged(k).bottom, r.bottom, -1);
  end
end
for k = 1:numel(merged)
  r = merged(k);
  share = cumsum(r.histogram) / r.count;
  low = edges(find(share >= 0.001, 1));
  high = edges(find(share >= 0.999, 1) + 1);
  average = r.sum / r.count;
  spread = sqrt(r.sumsq / r.count - average ^ 2);
  printf('%-14s %d samples: 0.1%% to 99.9%% %.3f to %.3f, mean %.4f, std %.4f\n', ...
         r.name, r.count, low, high, average, spread);
  printf('  largest  %.17g at (%.17g, %.17g, %.17g)\n', r.top);
  printf('  smallest %.17g at (%.17g, %.17g, %.17g)\n', r.bottom);
end
end

function row = max_row(a, b, sense)
if sense * b(1) > sense * a(1)
  row = b;
else
  row = a;
end
end
