function result = range_search(worker, samples)
%RANGE_SEARCH  Searches the extremes and the spread of each noise's values.
%   RESULT = RANGE_SEARCH(WORKER, SAMPLES) draws SAMPLES points uniform in
%   [-1000, 1000)^3 from the random stream numbered WORKER, evaluates every
%   output the help texts give a range for, and returns for each: the
%   largest and smallest value found with the point that gives it (after a
%   local search from the best few samples), and a histogram, the count,
%   sum and sum of squares for the quantiles and the standard deviation.
%   Several workers, each in its own process, give independent streams;
%   RANGE_SEARCH_MERGE combines their results.
%
%     octave-cli --path build/octave --path docs --eval "range_search(1, 1e7)"
%
%   writes range_search_1.mat into the current folder.

chunk = 1e6;
starts = 16;                % local searches per extreme
edges = -3:1e-4:4;          % histogram bins, fine enough for 3 digits
rand('state', worker);

% name, dimensions sampled, function of an N x 3 matrix of points
outputs = {
  'gradnoise 3-D', 3, @(p) gradnoise(p(:, 1), p(:, 2), p(:, 3))
  'gradnoise 2-D', 2, @(p) gradnoise(p(:, 1), p(:, 2))
  'gradnoise 1-D', 1, @(p) gradnoise(p(:, 1))
  'simplex 3-D',   3, @(p) simplex(p(:, 1), p(:, 2), p(:, 3))
  'simplex 2-D',   2, @(p) simplex(p(:, 1), p(:, 2))
  'simplex 1-D',   1, @(p) simplex(p(:, 1))
  'F1',            3, @(p) cellular(p, 1)
  'F2',            3, @(p) cellular(p, 2)
  'F5',            3, @(p) cellular(p, 5)
  'F2 - F1',       3, @(p) cellular(p, 2) - cellular(p, 1)
};
% The sampling pass takes the four cellular outputs from one call.
from_distances = {@(D) D(:, 1), @(D) D(:, 2), @(D) D(:, 5), @(D) D(:, 2) - D(:, 1)};
count = rows(outputs);
result = struct('name', outputs(:, 1), 'dims', outputs(:, 2), 'count', 0, 'sum', 0, ...
                'sumsq', 0, 'histogram', zeros(numel(edges), 1), 'top', [], 'bottom', []);
for done = 0:chunk:samples - 1
  p = rand(min(chunk, samples - done), 3) * 2000 - 1000;
  D = reshape(cellnoise(5, p(:, 1), p(:, 2), p(:, 3)), [], 5);
  for k = 1:count
    q = p;
    q(:, outputs{k, 2} + 1:3) = 0;
    if k > count - numel(from_distances)
      v = from_distances{k - count + numel(from_distances)}(D);
    else
      v = outputs{k, 3}(q);
    end
    r = result(k);
    r.count += numel(v);
    r.sum += sum(v);
    r.sumsq += sum(v .^ 2);
    r.histogram += histc(v, edges);
    r.top = best([r.top; v q], starts, 'descend');
    r.bottom = best([r.bottom; v q], starts, 'ascend');
    result(k) = r;
  end
end

% Local search from each of the best samples, for the largest and the
% smallest value.
options = optimset('TolX', 1e-12, 'TolFun', 1e-15, 'MaxFunEvals', 4000, 'MaxIter', 4000);
for k = 1:count
  f = outputs{k, 3};
  d = outputs{k, 2};
  at = @(x) [x(:)' zeros(1, 3 - d)];
  for sense = [1 -1]
    if sense > 0
      field = 'top';
    else
      field = 'bottom';
    end
    found = result(k).(field);
    for s = 1:rows(found)
      x = found(s, 2:1 + d);
      for restart = 1:3   % a restart leaves a simplex that has collapsed on a ridge
        x = fminsearch(@(x) -sense * f(at(x)), x, options);
      end
      found(s, :) = [f(at(x)) at(x)];
    end
    result(k).(field) = best(found, 1, ifelse_order(sense));
  end
end
save('-binary', sprintf('range_search_%d.mat', worker), 'result', 'edges');
end

function order = ifelse_order(sense)
if sense > 0
  order = 'descend';
else
  order = 'ascend';
end
end

% The n rows with the largest (or smallest) first column.
function rows_kept = best(table, n, order)
[~, at] = sort(table(:, 1), order);
rows_kept = table(at(1:min(n, end)), :);
end

function d = cellular(p, level)
d = cellnoise(level, p(:, 1), p(:, 2), p(:, 3));
d = d(:, :, level);
end
