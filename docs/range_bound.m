function bounds = range_bound()
%RANGE_BOUND  Bounds on |GRADNOISE| and |SIMPLEX| that hold for any gradients.
%   BOUNDS = RANGE_BOUND() returns and prints the largest magnitude each
%   noise could reach whatever gradient its lattice hash picks at each
%   corner. The value at a point is a sum over corners of a weight w >= 0
%   times g . d, with d the offset from the corner and g one of the twelve
%   cube-edge gradients, for which g . d is at most the sum of the two
%   largest |d| components. So |V| <= M(p) = sum of w * (two largest |d|),
%   and the bound is the maximum of M over one lattice cell: found here on
%   a grid and refined by a local search, in exact (double) arithmetic.
%
%     octave-cli --path docs --eval "range_bound"

options = optimset('TolX', 1e-12, 'TolFun', 1e-15, 'MaxFunEvals', 20000, 'MaxIter', 20000);
cases = {
  'gradnoise 3-D', @(p) gradient_bound(p, 3)
  'gradnoise 2-D', @(p) gradient_bound(p, 2)
  'simplex 3-D',   @simplex_bound
};
bounds = zeros(rows(cases), 1);
for n = 1:rows(cases)
  [name, bound] = cases{n, :};
  t = (0.5:99.5)' / 100;
  [a, b, c] = ndgrid(t);
  p = [a(:) b(:) c(:)];
  values = bound(p);
  [~, order] = sort(values, 'descend');
  best = 0;
  for start = order(1:20)'
    x = fminsearch(@(x) -bound(x(:)'), p(start, :), options);
    best = max(best, bound(x(:)'));
  end
  bounds(n) = best;
  printf('%-14s |V| <= %.7f\n', name, best);
end
end

% Improved gradient noise: corners of the unit cell, trilinear weights of
% the faded fractions. In 2-D the z fraction is 0.
function m = gradient_bound(p, dims)
p = min(max(p, 0), 1);
if dims == 2
  p(:, 3) = 0;
end
fade = @(t) ((t * 6 - 15) .* t + 10) .* t .^ 3;
m = 0;
for corner = dec2bin(0:7)' - '0'
  d = p - corner';
  w = prod(abs(1 - corner' - fade(p)), 2);
  m = m + w .* top_two(d);
end
end

% Simplex noise: P is a point of the skewed unit cell; the four corners of
% its tetrahedron each add 76 * max(0, 0.5 - |d|^2)^4 * (g . d).
function m = simplex_bound(p)
p = min(max(p, 0), 1);
m = 0;
% Corner lattice offsets: origin, the two steps along the sorted axes, far.
[~, axes] = sort(p, 2, 'descend');
steps = zeros(rows(p), 3, 4);
for k = 1:2
  for r = 1:rows(p)
    steps(r, axes(r, 1:k), k + 1) = 1;
  end
end
steps(:, :, 4) = 1;
x = p - sum(p, 2) / 6;                       % the point, unskewed
for k = 1:4
  corner = steps(:, :, k) - sum(steps(:, :, k), 2) / 6;
  d = x - corner;
  t = max(0, 0.5 - sum(d .^ 2, 2));
  m = m + 76 * t .^ 4 .* top_two(d);
end
end

function s = top_two(d)
d = sort(abs(d), 2, 'descend');
s = d(:, 1) + d(:, 2);
end
