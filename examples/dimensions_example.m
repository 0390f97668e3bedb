function files = dimensions_example(outdir)
%DIMENSIONS_EXAMPLE  2-D and 1-D noise: leaving out the Z or the Y and Z inputs.
%   FILES = DIMENSIONS_EXAMPLE(OUTDIR) writes two PNG pictures into the
%   folder OUTDIR (default: tempdir) and returns their file names:
%     noise_2d.png  SIMPLEX(X, Y): a 256 x 256 image of the plane z = 0
%     noise_1d.png  GRADNOISE(x), SIMPLEX(x) and CELLNOISE(1, x) along the
%                   x axis, drawn as three curves, one above the other
%   A coordinate left out is 0 at every sample: one input gives samples
%   (x, 0, 0), two give (x, y, 0). The functions never expand a scalar, so
%   X, Y and Z, when given, have the same size.
%
%   See also GRADNOISE, SIMPLEX, CELLNOISE.

if nargin < 1
  outdir = tempdir;
end
files = cell(2, 1);

% 2-D: X and Y only.
n = 256;
[X, Y] = meshgrid((0:n - 1) * (6 / n));
V = simplex(X, Y);
files{1} = fullfile(outdir, 'noise_2d.png');
grey = (V - min(V(:))) / (max(V(:)) - min(V(:)));   % the picture's own range
imwrite(uint8(round(255 * grey)), files{1});
fprintf('%s: simplex(X, Y), values %.3f to %.3f\n', files{1}, min(V(:)), max(V(:)));

% 1-D: x only, 512 samples over 16 units. Each curve gets a band of 80
% pixel rows; -1 (or 0 for the distance) is the bottom of its band, 1 (or
% 2.9) the top, and a light grey line marks its middle.
x = (0:511) * (16 / 512);
% name, values, their height in the band from 0 (bottom) to 1 (top)
curves = {
  'gradnoise(x)',    gradnoise(x), @(v) (v + 1) / 2
  'simplex(x)',      simplex(x),   @(v) (v + 1) / 2
  'cellnoise(1, x)', cellnoise(1, x), @(v) min(v / 2.9, 1)
};
band = 80;
picture = ones(band * size(curves, 1), numel(x));
for c = 1:size(curves, 1)
  [name, values, height] = curves{c, :};
  level = height(values);
  picture((c - 1) * band + round(band / 2), :) = 0.85;   % the band's middle, light grey
  row = (c - 1) * band + round((1 - level) * (band - 1)) + 1;
  % Join neighbouring samples with a vertical run so the curve is unbroken.
  for i = 1:numel(x)
    from = row(max(i - 1, 1));
    picture(min(from, row(i)):max(from, row(i)), i) = 0;
  end
  fprintf('%s: values %.3f to %.3f\n', name, min(values), max(values));
end
files{2} = fullfile(outdir, 'noise_1d.png');
imwrite(uint8(round(255 * picture)), files{2});
fprintf('%s: %s\n', files{2}, strjoin(curves(:, 1)', ', '));
end
